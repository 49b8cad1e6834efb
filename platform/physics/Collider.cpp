/*
 * Answers geometric questions about boxes, spheres and capsules, and ties each collider's lifetime
 * to the physics world. Shape bakes the object's scale into a ColliderShape, whose tests then work
 * in the shape's own space, centred on the origin. Enabling a collider adds it to the PhysicsWorld
 * service; disabling or destroying it removes it, provided physics_ is still set.
 */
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
            // For a capsule this relies on height being at least twice the radius, which
            // CapsuleCollider::Shape ensures.
            return radius;
        case ShapeKind::Box:
        default:
            return std::min({halfExtents.x, halfExtents.y, halfExtents.z});
    }
}

// The comparisons are strict, so a point exactly on the surface counts as outside.
bool ColliderShape::Contains(Vec3 p) const {
    switch (kind) {
        case ShapeKind::Sphere:
            return p.SqrLength() < radius * radius;
        case ShapeKind::Capsule: {
            // Half the distance between the cap centres: height 2 and radius 0.5 give 0.5. The
            // point is then measured against the nearest spot on that inner line.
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

namespace {

// Nearest t >= 0 with |o + t d - c| = r, for a ray starting outside the sphere.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& t) {
    // Solves t * t + 2 * b * t + q = 0, which holds only for a unit d. From (0, 0, -3) along +z at
    // a unit sphere on the origin, b is -3, q is 8, disc is 1 and t is 2.
    Vec3 m = o - c;
    float b = m.Dot(d);
    float q = m.SqrLength() - r * r;
    // Outside the sphere and heading away from it.
    if (q > 0 && b > 0) return false;
    float disc = b * b - q;
    if (disc < 0) return false;
    t = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

}  // namespace

// On a miss, distance and normal keep the values the caller put there.
bool ColliderShape::Intersect(Vec3 o, Vec3 d, float maxDistance, float& distance, Vec3& normal) const {
    if (Contains(o)) return false;
    float best = maxDistance;
    bool found = false;
    // Keeps the nearest candidate so far, so the parts of a capsule can be tried in any order.
    auto offer = [&](float t, Vec3 n) {
        if (t < 0 || t > best) return;
        best = t;
        normal = n;
        found = true;
    };
    switch (kind) {
        case ShapeKind::Sphere: {
            float t;
            if (RaySphere(o, d, {}, radius, t)) offer(t, (o + d * t).Normalized());
            break;
        }
        case ShapeKind::Capsule: {
            Vec3 a = axis == 0 ? Vec3{1, 0, 0} : axis == 2 ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
            float half = std::max(height * 0.5f - radius, 0.0f);
            // The side: a cylinder about the axis, between the two cap centres.
            Vec3 op = o - a * o.Dot(a), dp = d - a * d.Dot(a);
            float qa = dp.SqrLength(), qb = op.Dot(dp), qc = op.SqrLength() - radius * radius;
            float disc = qb * qb - qa * qc;
            // A ray parallel to the axis has qa near 0 and can only come in through a cap.
            if (qa > 1e-12f && disc >= 0) {
                float t = (-qb - std::sqrt(disc)) / qa;
                Vec3 p = o + d * t;
                // An entry beyond the cap centres lies on the endless cylinder but not on the
                // capsule; the cap spheres below decide there.
                if (std::fabs(p.Dot(a)) <= half) offer(t, (p - a * p.Dot(a)).Normalized());
            }
            for (float end : {-half, half}) {
                float t;
                if (RaySphere(o, d, a * end, radius, t)) offer(t, (o + d * t - a * end).Normalized());
            }
            break;
        }
        case ShapeKind::Box:
        default: {
            // Slabs: the ray enters the box where it has entered all three.
            float enter = 0, leave = best;
            int enterAxis = -1;
            const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
            const float hs[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(ds[i]) < 1e-12f) {
                    // A ray parallel to this pair of faces never gets between them if it starts
                    // outside.
                    if (std::fabs(os[i]) > hs[i]) return false;
                    continue;
                }
                float t1 = (-hs[i] - os[i]) / ds[i], t2 = (hs[i] - os[i]) / ds[i];
                if (t1 > t2) std::swap(t1, t2);
                // For half extents of 1 and a ray from (-3, 0, 0) along +x, t1 is 2 and t2 is 4,
                // so enter becomes 2 on axis 0 and the normal is (-1, 0, 0).
                if (t1 > enter) {
                    enter = t1;
                    enterAxis = i;
                }
                leave = std::min(leave, t2);
                if (enter > leave) return false;
            }
            if (enterAxis < 0) return false;
            Vec3 n{};
            float sign = ds[enterAxis] > 0 ? -1.0f : 1.0f;
            (enterAxis == 0 ? n.x : enterAxis == 1 ? n.y : n.z) = sign;
            offer(enter, n);
            break;
        }
    }
    if (found) distance = best;
    return found;
}

Collider::~Collider() {
    if (physics_) physics_->Remove(this);
}

bool Collider::IsLive() const {
    if (!IsAlive() || !body_ || !isActiveAndEnabled() || destroyQueued()) return false;
    // An ancestor queued for destruction takes this object with it, so the whole parent chain is
    // checked.
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->destroyQueued()) return false;
    return true;
}

void Collider::OnEnable() {
    gameObject()->world()->engine()->Service<PhysicsWorld>().Add(this);
}

void Collider::OnDisable() {
    if (physics_) physics_->Remove(this);
}

ColliderShape BoxCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ShapeKind::Box;
    // Abs keeps the extents positive under a mirroring scale: size (2, 1, 1) at scale (-3, 1, 1)
    // gives (3, 0.5, 0.5).
    s.halfExtents = Abs(size.Scale(scale)) * 0.5f;
    return s;
}

ColliderShape SphereCollider::Shape(Vec3 scale) const {
    ColliderShape s;
    s.kind = ShapeKind::Sphere;
    Vec3 a = Abs(scale);
    // A sphere cannot become an ellipsoid, so the largest axis scale is used and the volume is
    // never smaller than the scaled one.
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
    // The height cannot fall below the two caps. Radius 0.5 and height 2 along y at scale (2, 1,
    // 1) give radius 1 and height 2, which is a sphere.
    s.height = std::max(std::fabs(height) * along, 2 * s.radius);
    return s;
}

Transform* Collision::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

}  // namespace kestra
