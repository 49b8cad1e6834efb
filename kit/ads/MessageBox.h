// Shows a text to the player: sets the label and shows its parent object, the message box.
// A missing label is a configuration fault of `owner`, logged as a warning with the text.
#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace kestra {

inline void ShowInMessageBox(Text* label, const std::string& owner, const std::string& value) {
    if (!label) {
        Log::Warning(owner + " has no message label for: " + value);
        return;
    }
    label->SetText(value);
    if (Transform* box = label->gameObject()->transform().parent()) box->gameObject()->SetActive(true);
}

}  // namespace kestra
