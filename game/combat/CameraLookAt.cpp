/*
 * Turns its object toward a target in two ways: a timed acquisition whose fraction rises to 1, and
 * a fixed fraction per frame. Both start from the current rotation, and currentLerpTime decides
 * between them.
 */
#include "game/combat/CameraLookAt.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {

// Normalised linear interpolation along the shorter way, the fraction clamped to 0..1.
Quat Nlerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // q and -q are the same rotation; flipping one blends along the shorter arc.
    if (a.Dot(b) < 0) b = Quat{-b.x, -b.y, -b.z, -b.w};
    Quat q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return q.Normalized();
}

}  // namespace

void CameraLookAt::UpdateEndTransform(Transform* newEndTransform) {
    target = newEndTransform;
    currentLerpTime = 0;
}

void CameraLookAt::UpdateEndTransform(GameObject* newEnd) {
    UpdateEndTransform(newEnd ? &newEnd->transform() : nullptr);
}

void CameraLookAt::LateUpdate() {
    Transform* t = target.Get();
    if (!t) return;
    Transform* self = transform();
    Vec3 toward = t->position() - self->position();
    if (toward.SqrLength() < 1e-12f) return;  // standing on the target: no direction to look in
    Quat wanted = Quat::LookRotation(toward, Vec3::Up());
    bool enemy = t->gameObject() && t->gameObject()->CompareTag("Enemy");
    if (currentLerpTime < lerpTime && enemy) {
        // Capped at lerpTime, so the last fraction is exactly 1 and the view lands on the target.
        // A lerpTime of 0 never gets here, which keeps the division below defined.
        currentLerpTime = std::min(currentLerpTime + Time::deltaTime(), lerpTime);
        self->SetRotation(Nlerp(self->rotation(), wanted, currentLerpTime / lerpTime));
    } else {
        self->SetRotation(Nlerp(self->rotation(), wanted, smoothSpeed));
    }
}

}  // namespace kestra
