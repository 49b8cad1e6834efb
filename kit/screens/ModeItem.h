// One entry of the mode selection screen: its name label, its button, its lock icon and, when
// the entry has one, its watch-ad button.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kestra {

struct ModeItem {
    Ref<Text> modeNameText;
    Ref<Button> ModeButton;
    Ref<GameObject> lockStatus;
    Ref<GameObject> watchAdBtn;

    ModeItem() = default;
    ModeItem(Text* nameText, Button* button, GameObject* lock)
        : modeNameText(nameText), ModeButton(button), lockStatus(lock) {}
};

}  // namespace kestra
