// The engine's collision world (an engine service). Colliders join it when enabled and leave
// when disabled or destroyed. Once per frame, in the physics phase, it moves every collider to
// its transform's pose and reports, in this order:
//   1. contacts found by sweeping fast movers along their movement, per mover nearest first;
//   2. other contacts that began this frame;
//   3. trigger exits, then trigger entries.
// A pair of colliders reports one contact begin per new touch (to the components of both
// objects); a trigger reports entry and exit of non-trigger colliders. Colliders on the same
// object, or on an object and its descendants, never touch each other.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

namespace kestra {

class Collider;
class CollisionWorld;

class PhysicsWorld : public EngineService {
  public:
    // Joins the physics step of the current engine's frame. The collision world itself is made
    // when the first collider joins: a run without colliders never builds one.
    PhysicsWorld();
    ~PhysicsWorld() override;

    void Add(Collider* c);
    void Remove(Collider* c);
    size_t ColliderCount() const;

    // One physics step: poses, sweeps, contacts and trigger reports.
    void Step();
    void SyncTransforms();

    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);

  private:
    std::unique_ptr<CollisionWorld> impl_;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

}  // namespace kestra
