// A collision volume on a scene object: box, sphere or capsule, placed at `center` in the
// object's local space and scaled with it. Colliders move with their transforms (there are no
// rigid bodies): the physics step reads every collider's pose once per frame. A trigger reports
// entry and exit of other colliders and is never hit by rays. A collider that is disabled (or
// whose object is deactivated or destroyed) leaves the physics world and reports nothing more.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class PhysicsWorld;

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape in world units (already scaled); axis is the capsule's local axis
// (0 = x, 1 = y, 2 = z).
struct ColliderShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2;
    int axis = 1;
    bool operator==(const ColliderShape&) const = default;
    // Half of the thinnest extent: movement beyond this in one frame is swept.
    float MinHalfExtent() const;
    // Whether a point given in the shape's own space lies inside it.
    bool Contains(Vec3 local) const;
    // Where a ray given in the shape's own space (unit direction) enters the shape within
    // maxDistance, with the outward normal there. A ray that starts inside does not hit.
    bool Intersect(Vec3 origin, Vec3 direction, float maxDistance, float& distance, Vec3& normal) const;
};

class Collider : public Component {
  public:
    ~Collider() override;

    Vec3 center{};
    bool isTrigger = false;
    // Sweeps fast movement so that nothing passed on the way is missed.
    bool continuous = true;

    // The shape for an object of this lossy scale.
    virtual ColliderShape Shape(Vec3 scale) const = 0;
    // Whether the collider takes part in physics now (enabled, object active, not being destroyed).
    bool IsLive() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    friend class CollisionWorld;
    PhysicsWorld* physics_ = nullptr;
    void* body_ = nullptr;
};

}  // namespace kestra
