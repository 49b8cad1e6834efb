#include "platform/physics/CollisionWorld.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace kestra {

namespace {
CollisionWorld::Maker maker = nullptr;

class NoCollisions final : public CollisionWorld {
  public:
    void Add(Collider* c) override {
        // Any non-null body will do here; without one, Collider::IsLive would return false.
        SetBody(c, this);
        ++count_;
    }
    void Remove(Collider*) override { --count_; }
    size_t ColliderCount() const override { return count_; }
    void SyncTransforms() override {}
    void Step() override {}
    std::optional<RaycastHit> Raycast(Vec3, Vec3, float, int) override { return std::nullopt; }
    std::vector<RaycastHit> RaycastAll(Vec3, Vec3, float, int) override { return {}; }

  private:
    size_t count_ = 0;
};
}  // namespace

CollisionWorld::~CollisionWorld() = default;

void CollisionWorld::SetMaker(Maker make) {
    maker = make;
}

std::unique_ptr<CollisionWorld> CollisionWorld::Make() {
    if (maker)
        if (auto world = maker()) return world;
    Log::Error("physics: no collision detection is installed; colliders never touch and rays hit nothing");
    return std::make_unique<NoCollisions>();
}

void* CollisionWorld::BodyOf(const Collider* c) {
    return c->body_;
}

void CollisionWorld::SetBody(Collider* c, void* body) {
    c->body_ = body;
}

void CollisionWorld::Detach(Collider* c) {
    // Clearing both links makes IsLive false and keeps a later disable or destructor from calling
    // Remove again.
    c->body_ = nullptr;
    c->physics_ = nullptr;
}

}  // namespace kestra
