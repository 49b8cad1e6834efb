// Runs `afterEvent` when a collider tagged `PlayerTag` enters this object's trigger volume, and
// `onTriggerExitEvent` when it leaves. The object needs a collider that is a trigger.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace kestra {

class PlayerTrigger : public Component {
  public:
    std::string PlayerTag = "Player";
    Event<> afterEvent;
    Event<> onTriggerExitEvent;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

  private:
    bool IsPlayer(const Collider* other) const;
};

}  // namespace kestra
