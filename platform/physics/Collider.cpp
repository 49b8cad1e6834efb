#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace kestra {

namespace {
Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
float Axis(Vec3 v, int axis) {
    return axis == 0 ? v.x : axis == 2 ? v.z : v.y;
}
}  // namespace

float ColliderShape::MinHalfExtent() const {
    switch (kind) {
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return radius;
        case ShapeKind::Box:
        default:
            return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    }
}

bool ColliderShape::Contains(Vec3 p) const {
    switch (kind) {
        case ShapeKind::Sphere:
            return p.SqrLength() < radius * radius;
        case ShapeKind::Capsule: {
            float half = std::max(height * 0.5f - radius, 0.0f);
            float along = std::clamp(Axis(p, axis), -half, half);
            Vec3 core = axis == 0 ? Vec3{along, 0, 0} : axis == 2 ? Vec3{0, 0, along} : Vec3{0, along, 0};
            return (p - core).SqrLength() < radius * radius;
        }
        case ShapeKind::Box:
        default:
            return std::fabs(p.x) < halfExtents.x && std::fabs(p.y) < halfExtents.y &&
                   std::fabs(p.z) < halfExtents.z;
    }
}

Collider::~Collider() {
    if (physics_) physics_->Remove(this);
}

bool Collider::IsLive() const {
    if (!IsAlive() || !body_ || !isActiveAndEnabled() || destroyQueued()) return false;
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->destroyQueued()) return false;
    return true;
}

void Collider::OnEnable() {
    PhysicsWorld::Of(*gameObject()->world()->engine()).Add(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(this);
}

ColliderShape BoxCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    s.halfExtents = Abs(size.Scale(scale)) * 0.5f;
    return s;
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    Vec3 a = Abs(scale);
    s.radius = std::fabs(radius) * std::max({a.x, a.y, a.z});
    return s;
}

ColliderShape CapsuleCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ShapeKind::Capsule;
    s.axis = std::clamp(direction, 0, 2);
    Vec3 a = Abs(scale);
    float along = Axis(a, s.axis);
    float across = s.axis == 0 ? std::max(a.y, a.z) : s.axis == 2 ? std::max(a.x, a.y) : std::max(a.x, a.z);
    s.radius = std::fabs(radius) * across;
    s.height = std::max(std::fabs(height) * along, 2 * s.radius);
    return s;
}

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

}  // namespace kestra
