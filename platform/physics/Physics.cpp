#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace kestra {

Transform* RaycastHit::transform() const {
    return gameObject ? &gameObject->transform() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return PhysicsWorld::Of(Engine::Get()).Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    return PhysicsWorld::Of(Engine::Get()).RaycastAll(origin, direction, maxDistance, layerMask);
}

void Physics::SyncTransforms() {
    PhysicsWorld::Of(Engine::Get()).SyncTransforms();
}

}  // namespace kestra
