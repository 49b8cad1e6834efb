#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionWorld.h"

namespace kestra {

PhysicsWorld::PhysicsWorld() : impl_(CollisionWorld::Make()) {}

PhysicsWorld::~PhysicsWorld() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    // The bodies go with the collision world; their colliders no longer belong to this one.
    impl_.reset();
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    PhysicsWorld& w = engine.Service<PhysicsWorld>();
    if (!w.engine_) {
        w.engine_ = &engine;
        w.hook_ = engine.AddHook(FrameStep::PhysicsStep, [&w] { w.Step(); });
    }
    return w;
}

void PhysicsWorld::Add(Collider* c) {
    if (c->body_) return;
    c->physics_ = this;
    impl_->Add(c);
}

void PhysicsWorld::Remove(Collider* c) {
    if (!c->body_ || c->physics_ != this) return;
    impl_->Remove(c);
    c->body_ = nullptr;
    c->physics_ = nullptr;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->ColliderCount();
}

void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

void PhysicsWorld::Step() {
    impl_->Step();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask) {
    return impl_->Raycast(origin, direction, maxDistance, layerMask);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 int layerMask) {
    return impl_->RaycastAll(origin, direction, maxDistance, layerMask);
}

}  // namespace kestra
