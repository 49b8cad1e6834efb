#include "game/scripting/PlayerTrigger.h"

#include "platform/physics/Collider.h"

namespace kestra {

bool PlayerTrigger::IsPlayer(const Collider* other) const {
    // Exact text, case included: "player" is not "Player".
    return other && other->CompareTag(PlayerTag);
}

void PlayerTrigger::OnTriggerEnter(Collider* other) {
    if (IsPlayer(other)) afterEvent.Invoke();
}

void PlayerTrigger::OnTriggerExit(Collider* other) {
    if (IsPlayer(other)) onTriggerExitEvent.Invoke();
}

}  // namespace kestra
