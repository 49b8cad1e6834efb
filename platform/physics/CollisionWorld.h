// The collision detection behind PhysicsWorld: the colliders' bodies, the step's contacts and
// trigger reports, and rays. It runs on Bullet in a module of its own (libkestra-physics.so),
// which the game's binary loads when the first physics world is made, so that a run whose scenes
// have no colliders never maps Bullet. Programs that link the physics in whole (tests,
// benchmarks) have it installed from the start.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace kestra {

class Collider;

class CollisionWorld {
  public:
    virtual ~CollisionWorld();

    // Gives `c` a body, placed at once so that rays see it.
    virtual void Add(Collider* c) = 0;
    // Takes the body of `c` (which has one) away.
    virtual void Remove(Collider* c) = 0;
    virtual size_t ColliderCount() const = 0;
    virtual void SyncTransforms() = 0;
    virtual void Step() = 0;
    virtual std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                              int layerMask) = 0;
    virtual std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                               int layerMask) = 0;

    // How new physics worlds get their collision world.
    using Maker = std::unique_ptr<CollisionWorld> (*)();
    static void SetMaker(Maker make);
    // A new collision world; without a maker one in which nothing ever touches (with an error
    // logged).
    static std::unique_ptr<CollisionWorld> Make();

  protected:
    // A collider's body, as the collision world keeps it.
    static void* BodyOf(const Collider* c);
    static void SetBody(Collider* c, void* body);
    // Leaves the collider without a body and without a physics world.
    static void Detach(Collider* c);
};

// The function by which the physics module hands over its maker:
//   extern "C" CollisionWorld::Maker kestra_collision_world();
inline constexpr const char* kCollisionWorldEntry = "kestra_collision_world";
using CollisionWorldEntry = CollisionWorld::Maker (*)();

}  // namespace kestra
