// An on/off switch. A click flips it; SetIsOn runs onValueChanged only when the state changes.
// The graphic object (a check mark) is shown exactly while the toggle is on.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace kestra {

class Toggle : public Selectable {
  public:
    // Read freely; change it with SetIsOn (assigning it directly runs no change action).
    bool isOn = true;
    Ref<GameObject> graphicObject;  // the check mark
    Event<bool> onValueChanged;

    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    void OnClick() override { SetIsOn(!isOn); }
    void Awake() override { ShowGraphic(); }
    void LateUpdate() override { ShowGraphic(); }

  private:
    void ShowGraphic();
};

}  // namespace kestra
