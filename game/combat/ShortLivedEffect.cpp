/*
 * Moves the object's scale in a straight line with age, relative to the scale it had at creation,
 * and asks for its destruction once.
 */
#include "game/combat/ShortLivedEffect.h"

#include "platform/content/Objects.h"
#include "platform/core/TimeState.h"

namespace kestra {

void ShortLivedEffect::Awake() {
    if (detach) transform()->SetParent(nullptr, true);
    baseScale_ = transform()->localScale();
    transform()->SetLocalScale(baseScale_ * startScale);
}

void ShortLivedEffect::Update() {
    age_ += Time::deltaTime();
    // A lifetime of 0 or less goes straight to endScale and ends on the first update.
    float t = lifetime > 0 ? Clamp01(age_ / lifetime) : 1;
    transform()->SetLocalScale(baseScale_ * (startScale + (endScale - startScale) * t));
    if (age_ >= lifetime && !done_) {
        done_ = true;
        Destroy(gameObject());
    }
}

}  // namespace kestra
