/*
 * Forwards each static query to the PhysicsWorld service of the running engine and keeps no state
 * here. Until a collider has joined that world, rays find nothing and SyncTransforms does nothing.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestra {

// Null for a hit without an object, such as a default-made RaycastHit.
Transform* RaycastHit::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return Engine::Get().Service<PhysicsWorld>().Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return Engine::Get().Service<PhysicsWorld>().RaycastAll(origin, direction, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
    Engine::Get().Service<PhysicsWorld>().SyncTransforms();
}

}  // namespace kestra
