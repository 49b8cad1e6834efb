// A pressable button: onClick runs its configured calls, then the listeners added in code.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace kestra {

class Button : public Selectable {
  public:
    Event<> onClick;
    void OnClick() override { onClick.Invoke(); }
    // Runs the click as a press would, when interactable.
    void Press() {
        if (IsInteractable()) onClick.Invoke();
    }
};

}  // namespace kestra
