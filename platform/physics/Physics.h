// Queries against the physics world of the running engine.
//
//   if (auto hit = Physics::Raycast(origin, dir, 200, ~ignoreMask)) Aim(hit->point);
//
// Layer masks have one bit per layer (bit n = layer n, 32 layers). Rays never hit triggers, nor a
// collider that the ray starts inside. Rays see colliders where the last physics step (or
// SyncTransforms) put them.
#pragma once

#include <limits>
#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace kestra {

class Collider;
class GameObject;
class Transform;

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform() const;
};

struct Physics {
    static constexpr int AllLayers = -1;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The closest hit along the ray within maxDistance; `direction` need not be normalised.
    static std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                             int layerMask = AllLayers);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = Infinity,
                                             int layerMask = AllLayers) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
    }
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                              int layerMask = AllLayers);
    // Moves every collider to its transform's pose now instead of at the next physics step.
    static void SyncTransforms();
};

}  // namespace kestra
