#include "game/scripting/EventsTrigger.h"

namespace kestra {

void EventsTrigger::OnEnable() {
    wait_ = StartCoroutine(EnableAfterDelay());
}

void EventsTrigger::OnDisable() {
    // Also when only this component is switched off: the activation it waited for is over.
    if (wait_) StopCoroutine(wait_);
    wait_ = 0;
    disableEvent.Invoke();
}

Routine EventsTrigger::EnableAfterDelay() {
    co_await Seconds(enableDelay);
    wait_ = 0;
    enableEvent.Invoke();
}

}  // namespace kestra
