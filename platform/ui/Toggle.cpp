/*
 * Keeps a toggle's flag and its check mark in step, and runs the change event last, once both are
 * updated.
 */
#include "platform/ui/Toggle.h"

namespace kestra {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    isOn = on;
    ShowGraphic();
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    // LateUpdate calls this too, so SetActive runs only on a mismatch.
    if (GameObject* g = graphicObject.Get(); g && g->activeSelf() != isOn) g->SetActive(isOn);
}

}  // namespace kestra
