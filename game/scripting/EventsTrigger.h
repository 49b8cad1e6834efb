// Runs `enableEvent` `enableDelay` seconds of game time after its object is activated, and
// `disableEvent` at once when it is deactivated. A deactivation ends the wait of the activation
// before it, so an activation shorter than the delay never runs `enableEvent`.
#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace kestra {

class EventsTrigger : public Component {
  public:
    float enableDelay = 2;
    Event<> enableEvent;
    Event<> disableEvent;

    void OnEnable() override;
    void OnDisable() override;

  private:
    Routine EnableAfterDelay();
    uint64_t wait_ = 0;
};

}  // namespace kestra
