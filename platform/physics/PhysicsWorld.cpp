#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionWorld.h"

namespace kestra {

// The collision world is made when the first collider joins, so that an engine whose scenes
// have none never loads the collision detection.
PhysicsWorld::PhysicsWorld() : engine_(Engine::Current()) {
    if (engine_) hook_ = engine_->AddHook(FrameStep::PhysicsStep, [this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    // The bodies go with the collision world; their colliders no longer belong to this one.
    impl_.reset();
}

void PhysicsWorld::Add(Collider* c) {
    if (c->body_) return;
    if (!impl_) impl_ = CollisionWorld::Make();
    c->physics_ = this;
    impl_->Add(c);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c->body_ || c->physics_ != this || !impl_) return;
    impl_->Remove(c);
    c->body_ = nullptr;
    c->physics_ = nullptr;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_ ? impl_->ColliderCount() : 0;
}

void PhysicsWorld::SyncTransforms() {
    if (impl_) impl_->SyncTransforms();
}

void PhysicsWorld::Step() {
    if (impl_) impl_->Step();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask) {
    if (!impl_) return std::nullopt;
    return impl_->Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask) {
    if (!impl_) return {};
    return impl_->RaycastAll(origin, direction, maxDistance, layerMask);
}

}  // namespace kestra
