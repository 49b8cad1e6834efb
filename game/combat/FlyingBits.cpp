/*
 * Both effects set themselves up in Start from their placed transform, then age by game time in
 * Update and destroy their object at the end of lifetime. done_ keeps that destruction from being
 * requested twice.
 */
#include "game/combat/FlyingBits.h"

#include "platform/content/Objects.h"
#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"

namespace kestra {

void FlyingBits::Start() {
    for (Transform* child : transform()->children()) {
        Vec3 out = child->localPosition();
        // A piece sitting at the centre has no direction of its own, so it goes straight up.
        out = out.SqrLength() > 1e-8f ? out.Normalized() : Vec3::Up();
        // Out from the centre in world space, a little upward.
        Vec3 v = transform()->rotation() * out * speed + Vec3::Up() * (speed * 0.3f);
        bits_.push_back({child, v, child->localScale()});
    }
}

void FlyingBits::Update() {
    float dt = Time::deltaTime();
    age_ += dt;
    float t = lifetime > 0 ? Clamp01(age_ / lifetime) : 1;
    for (Bit& b : bits_) {
        b.velocity.y -= gravity * dt;
        b.t->SetPosition(b.t->position() + b.velocity * dt);
        // Scales from the size recorded in Start, not the current one, so shrinking does not
        // compound: with endScale 0, half of lifetime gives half size.
        b.t->SetLocalScale(b.scale * (1 + (endScale - 1) * t));
    }
    if (age_ >= lifetime && !done_) {
        done_ = true;
        Destroy(gameObject());
    }
}

void Tracer::Start() {
    Vec3 from = transform()->position();
    Vec3 d = to - from;
    length_ = d.Length();
    if (length_ < 1e-4f) {
        done_ = true;
        Destroy(gameObject());
        return;
    }
    // The object is centred between the two ends and stretched along its forward axis to span
    // them.
    transform()->SetPosition(from + d * 0.5f);
    // A nearly vertical streak would be parallel to Up, which then could not fix the roll, so
    // Right stands in.
    transform()->SetRotation(
        Quat::LookRotation(d, std::fabs(d.Normalized().y) > 0.99f ? Vec3::Right() : Vec3::Up()));
    transform()->SetLocalScale({width, width, length_});
}

void Tracer::Update() {
    if (done_) return;
    age_ += Time::deltaTime();
    float t = lifetime > 0 ? Clamp01(age_ / lifetime) : 1;
    float w = width * (1 - t);
    transform()->SetLocalScale({w, w, length_});
    if (age_ >= lifetime) {
        done_ = true;
        Destroy(gameObject());
    }
}

}  // namespace kestra
