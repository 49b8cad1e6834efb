/*
 * Multiplies the bullet's present scale by one factor: a "Bullet" round is tried first and wins
 * over the "Rifle", so the two never combine.
 */
#include "game/combat/HeldRounds.h"

#include "game/combat/Bullet.h"
#include "kit/economy/ItemEffects.h"
#include "platform/core/Transform.h"

namespace kestra {

void LoadHeldRounds(Bullet& bullet) {
    float wider = 1;
    if (UseItem("Bullet"))
        wider = kHeavyRoundScale;
    else if (HoldsItem("Rifle"))
        wider = kRifleScale;
    if (wider != 1) {
        Transform* t = bullet.transform();
        t->SetLocalScale(t->localScale() * wider);
    }
}

}  // namespace kestra
