// The collision world on Bullet: one btCollisionObject per live collider, moved kinematically.
// Index: poses (SyncBody), discrete contacts (GatherManifolds), sweeps (Sweep), reports (Report),
// bodies (Add, Remove), the step (Step), rays (Raycast, RaycastAll), the module's entry.
#include "platform/backends/bullet/BulletCollisionWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CollisionWorld.h"

namespace kestra {

namespace {

// Points closer than this count as touching (manifolds also keep points that are merely near).
constexpr float kTouchDistance = 1e-4f;
// Bullet needs a finite ray.
constexpr float kLongestRay = 1e6f;

btVector3 Bt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
    bool operator==(const Pose&) const = default;
};

// World pose from one walk up the parent chain.
Pose WorldPose(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        Quat r = a->localRotation();
        Vec3 s = a->localScale();
        p.position = a->localPosition() + r * p.position.Scale(s);
        p.rotation = r * p.rotation;
        p.scale = p.scale.Scale(s);
    }
    return p;
}

// One walk per object: colliders on the same object, or on an object and its descendants,
// move as one body and never touch each other.
bool Related(const GameObject* a, const GameObject* b) {
    if (a == b) return true;
    for (const Transform* t = a->transform().parent(); t; t = t->parent())
        if (t->gameObject() == b) return true;
    for (const Transform* t = b->transform().parent(); t; t = t->parent())
        if (t->gameObject() == a) return true;
    return false;
}

std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f));
        case ShapeKind::Capsule: {
            float r = std::max(s.radius, 1e-4f);
            float cylinder = std::max(s.height - 2 * r, 0.0f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
        case ShapeKind::Box:
        default: {
            Vec3 h{std::max(s.halfExtents.x, 1e-4f), std::max(s.halfExtents.y, 1e-4f),
                   std::max(s.halfExtents.z, 1e-4f)};
            auto box = std::make_unique<btBoxShape>(Bt(h));
            // Bullet rounds box corners by the margin; keep it small against thin boxes.
            box->setMargin(std::min(0.04f, 0.1f * std::min({h.x, h.y, h.z})));
            return box;
        }
    }
}

struct PairKey {
    uint64_t a, b;
    bool operator==(const PairKey&) const = default;
};
struct PairHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
    }
};
PairKey KeyOf(const Collider* x, const Collider* y) {
    uint64_t a = x->InstanceId(), b = y->InstanceId();
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

class BulletWorld final : public CollisionWorld {
  public:
    struct Body {
        Collider* collider = nullptr;
        uint64_t seq = 0;
        size_t slot = 0;  // its place in `bodies`
        btCollisionObject object;
        std::unique_ptr<btConvexShape> shape;
        ColliderShape desc;
        Pose pose;
        Vec3 center;
        btTransform from, to;
        bool fresh = true;
        bool sweep = false;
    };

    struct Touch {
        Ref<Collider> a, b;
        bool trigger = false;
    };

    // A contact found this frame; points are given for `a` (normals point towards a).
    struct Found {
        Ref<Collider> a, b;
        uint64_t order;  // sweeps: mover sequence; then distance along the movement
        float distance;
        std::vector<ContactPoint> points;
        bool trigger;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // In the order they were added; a removed body leaves an empty slot until the slots are
    // compacted, so that a removal costs nothing in the number of other bodies.
    std::vector<std::unique_ptr<Body>> bodies;
    size_t emptySlots = 0;
    uint64_t nextSeq = 1;
    std::unordered_map<PairKey, Touch, PairHash> touching, current;
    // The touching pairs by each of their colliders' ids, so that forgetting one collider costs
    // only its own pairs. Made again whenever `touching` is; keys of pairs forgotten since through
    // the other collider may linger, and erasing them again does nothing.
    std::unordered_map<uint64_t, std::vector<PairKey>> pairsOf;
    std::vector<Found> swept, discrete;

    BulletWorld() { world.setForceUpdateAllAabbs(false); }
    ~BulletWorld() override {
        for (auto& b : bodies) {
            if (!b) continue;
            world.removeCollisionObject(&b->object);
            Detach(b->collider);
        }
    }

    static Body* BodyOf(const btCollisionObject* o) { return static_cast<Body*>(o->getUserPointer()); }

    void Add(Collider* c) override;
    void Remove(Collider* c) override;
    size_t ColliderCount() const override { return bodies.size() - emptySlots; }
    void SyncTransforms() override;
    void Step() override;
    std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) override;
    std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       int layerMask) override;

    // Moves the body to its collider's pose; `sweepable` marks movement beyond the collider's
    // own thickness for the sweep.
    void SyncBody(Body& b, bool stepping) {
        Collider* c = b.collider;
        Pose pose = WorldPose(*c->transform());
        ColliderShape desc = c->Shape(pose.scale);
        b.sweep = false;
        if (!b.fresh && pose == b.pose && desc == b.desc && c->center == b.center) {
            // Pairs of resting bodies keep their last result and skip the narrow phase.
            b.object.forceActivationState(ISLAND_SLEEPING);
            return;
        }
        if (!(desc == b.desc) || !b.shape) {
            b.desc = desc;
            b.shape = MakeShape(desc);
            b.object.setCollisionShape(b.shape.get());
        }
        Vec3 centre = pose.position + pose.rotation * c->center.Scale(pose.scale);
        btTransform t(btQuaternion(pose.rotation.x, pose.rotation.y, pose.rotation.z, pose.rotation.w),
                      Bt(centre));
        b.from = b.fresh ? t : b.to;
        b.to = t;
        b.pose = pose;
        b.center = c->center;
        if (stepping && !b.fresh && !c->isTrigger && c->continuous) {
            float travelled = (b.to.getOrigin() - b.from.getOrigin()).length();
            b.sweep = travelled > desc.MinHalfExtent();
        }
        b.fresh = false;
        b.object.setWorldTransform(t);
        b.object.forceActivationState(ACTIVE_TAG);
        // The step's own collision detection brings the bounds up to date.
        if (!stepping && b.object.getBroadphaseHandle()) world.updateSingleAabb(&b.object);
    }

    void GatherManifolds() {
        discrete.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            if (count == 0) continue;
            Body* ba = BodyOf(m->getBody0());
            Body* bb = BodyOf(m->getBody1());
            if (!ba || !bb) continue;
            // The broadphase lets go of pairs that no longer overlap a few at a time, and their
            // manifolds keep the points of when they last touched until then.
            const btBroadphaseProxy* pa = m->getBody0()->getBroadphaseHandle();
            const btBroadphaseProxy* pb = m->getBody1()->getBroadphaseHandle();
            if (!pa || !pb ||
                !TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax))
                continue;
            Collider* a = ba->collider;
            Collider* b = bb->collider;
            if (a->isTrigger && b->isTrigger) continue;
            std::vector<ContactPoint> points;
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& p = m->getContactPoint(j);
                if (p.getDistance() > kTouchDistance) continue;
                Vec3 at = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
                points.push_back({at, FromBt(p.m_normalWorldOnB), p.getDistance(), a, b});
            }
            if (points.empty() || Related(a->gameObject(), b->gameObject())) continue;
            if (ba->seq > bb->seq) {
                std::swap(a, b);
                std::swap(ba, bb);
                for (auto& p : points) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
            }
            discrete.push_back({a, b, ba->seq, static_cast<float>(bb->seq), std::move(points),
                                a->isTrigger || b->isTrigger});
        }
        std::sort(discrete.begin(), discrete.end(), [](const Found& x, const Found& y) {
            return x.order != y.order ? x.order < y.order : x.distance < y.distance;
        });
    }

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        Body* mover;
        std::vector<std::pair<float, btCollisionWorld::LocalConvexResult>> hits;
        std::vector<btVector3> points, normals;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            Body* b = BodyOf(o);
            if (!b || b == mover || b->collider->isTrigger) return false;
            return !Related(mover->collider->gameObject(), b->collider->gameObject());
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            hits.emplace_back(r.m_hitFraction, r);
            points.push_back(r.m_hitPointLocal);
            normals.push_back(n);
            // Keep m_closestHitFraction at 1: every hit along the way is wanted, not just the first.
            return 1;
        }
    };

    void Sweep(Body& b) {
        SweepCallback cb;
        cb.mover = &b;
        world.convexSweepTest(b.shape.get(), b.from, b.to, cb);
        float length = (b.to.getOrigin() - b.from.getOrigin()).length();
        for (size_t i = 0; i < cb.hits.size(); ++i) {
            Body* other = BodyOf(cb.hits[i].second.m_hitCollisionObject);
            Vec3 n = FromBt(cb.normals[i]).Normalized();
            swept.push_back({b.collider,
                             other->collider,
                             b.seq,
                             cb.hits[i].first * length,
                             {ContactPoint{FromBt(cb.points[i]), n, 0, b.collider, other->collider}},
                             false});
        }
    }

    static bool Live(const Ref<Collider>& c) { return c && c->IsLive(); }

    // Components may disable or destroy either collider while they are told: each one is told
    // only while both colliders are still live.
    static void Tell(const Ref<Collider>& self, const Ref<Collider>& other,
                     std::vector<ContactPoint> points) {
        Collision c;
        c.collider = other.Get();
        c.gameObject = other->gameObject();
        c.contacts = std::move(points);
        std::vector<Ref<Component>> receivers;
        for (auto& comp : self->gameObject()->components()) receivers.emplace_back(comp.get());
        for (auto& r : receivers) {
            if (!Live(self) || !Live(other)) return;
            if (Component* comp = r.Get(); comp && comp->isActiveAndEnabled()) comp->OnCollisionEnter(c);
        }
    }

    static void TellTrigger(const Ref<Collider>& self, const Ref<Collider>& other, bool enter) {
        std::vector<Ref<Component>> receivers;
        for (auto& comp : self->gameObject()->components()) receivers.emplace_back(comp.get());
        for (auto& r : receivers) {
            if (!Live(self) || !Live(other)) return;
            Component* comp = r.Get();
            if (!comp || !comp->isActiveAndEnabled()) continue;
            if (enter)
                comp->OnTriggerEnter(other.Get());
            else
                comp->OnTriggerExit(other.Get());
        }
    }

    static std::vector<ContactPoint> Flipped(const std::vector<ContactPoint>& points) {
        std::vector<ContactPoint> out = points;
        for (auto& p : out) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
        return out;
    }

    void Begin(const Found& f) {
        Tell(f.a, f.b, f.points);
        if (Live(f.a) && Live(f.b)) Tell(f.b, f.a, Flipped(f.points));
    }

    void Report() {
        current.clear();
        for (const Found& f : swept) {
            if (!Live(f.a) || !Live(f.b)) continue;
            PairKey k = KeyOf(f.a.Get(), f.b.Get());
            if (current.count(k)) continue;
            current[k] = {f.a, f.b, false};
            if (!touching.count(k)) Begin(f);
        }
        // Discrete contacts were found before any report ran, so their colliders are checked again.
        std::vector<const Found*> enters;
        for (const Found& f : discrete) {
            if (!Live(f.a) || !Live(f.b)) continue;
            PairKey k = KeyOf(f.a.Get(), f.b.Get());
            if (current.count(k)) continue;
            current[k] = {f.a, f.b, f.trigger};
            if (touching.count(k)) continue;
            if (f.trigger)
                enters.push_back(&f);
            else
                Begin(f);
        }
        // Reports may have disabled colliders since: those drop out without an exit.
        std::vector<Touch> exits;
        for (auto& [k, t] : touching)
            if (t.trigger && !current.count(k)) exits.push_back(t);
        auto seqOf = [](const Ref<Collider>& c) -> uint64_t {
            void* body = c ? CollisionWorld::BodyOf(c.Get()) : nullptr;
            return body ? static_cast<Body*>(body)->seq : 0;
        };
        std::sort(exits.begin(), exits.end(),
                  [&](const Touch& x, const Touch& y) { return seqOf(x.a) < seqOf(y.a); });
        for (Touch& t : exits) {
            if (!Live(t.a) || !Live(t.b)) continue;
            TellTrigger(t.a, t.b, false);
            if (Live(t.a) && Live(t.b)) TellTrigger(t.b, t.a, false);
        }
        for (const Found* f : enters) {
            if (!Live(f->a) || !Live(f->b)) continue;
            TellTrigger(f->a, f->b, true);
            if (Live(f->a) && Live(f->b)) TellTrigger(f->b, f->a, true);
        }
        std::erase_if(current, [](const auto& e) { return !Live(e.second.a) || !Live(e.second.b); });
        touching.swap(current);
        pairsOf.clear();
        for (const auto& [k, t] : touching) {
            pairsOf[k.a].push_back(k);
            pairsOf[k.b].push_back(k);
        }
    }

    void Forget(const Collider* c) {
        auto it = pairsOf.find(c->InstanceId());
        if (it == pairsOf.end()) return;
        for (const PairKey& k : it->second) touching.erase(k);
        pairsOf.erase(it);
    }

    // Closes the empty slots, keeping the bodies' order.
    void Compact() {
        std::erase_if(bodies, [](const std::unique_ptr<Body>& b) { return !b; });
        for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->slot = i;
        emptySlots = 0;
    }
};

void BulletWorld::Add(Collider* c) {
    auto body = std::make_unique<Body>();
    body->collider = c;
    body->seq = nextSeq++;
    body->object.setUserPointer(body.get());
    body->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                   (c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    SetBody(c, body.get());
    // Placed now so that rays see it at once; its first step places it again without a sweep.
    SyncBody(*body, false);
    body->fresh = true;
    world.addCollisionObject(&body->object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body->slot = bodies.size();
    bodies.push_back(std::move(body));
}

void BulletWorld::Remove(Collider* c) {
    auto* body = static_cast<Body*>(CollisionWorld::BodyOf(c));
    world.removeCollisionObject(&body->object);
    Forget(c);
    bodies[body->slot].reset();
    // Compacting once half the slots are empty keeps the cost of a removal constant on average.
    if (++emptySlots * 2 > bodies.size()) Compact();
}

void BulletWorld::SyncTransforms() {
    for (auto& b : bodies)
        if (b) SyncBody(*b, false);
}

void BulletWorld::Step() {
    // The trigger flag may have changed since the last step.
    for (auto& b : bodies) {
        if (!b) continue;
        int flags = b->object.getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (b->collider->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b->object.setCollisionFlags(flags);
        SyncBody(*b, true);
    }
    world.performDiscreteCollisionDetection();
    GatherManifolds();
    swept.clear();
    for (auto& b : bodies)
        if (b && b->sweep) Sweep(*b);
    std::stable_sort(swept.begin(), swept.end(), [](const Found& x, const Found& y) {
        return x.order != y.order ? x.order < y.order : x.distance < y.distance;
    });
    Report();
}

// Bullet's broadphase finds the colliders whose bounds the ray crosses; the shapes themselves are
// tested exactly here (boxes, spheres and capsules have closed forms, cheaper than Bullet's
// general convex cast and without its rounded margins).
struct RayVisitor : btBroadphaseRayCallback {
    Vec3 origin, direction;
    float length;
    int layerMask;
    bool all;
    std::vector<RaycastHit> hits;
    float best;

    RayVisitor(Vec3 o, Vec3 d, float len, int mask, bool everyHit)
        : origin(o), direction(d), length(len), layerMask(mask), all(everyHit), best(len) {
        for (int i = 0; i < 3; ++i) {
            float c = i == 0 ? d.x : i == 1 ? d.y : d.z;
            m_rayDirectionInverse[i] = c == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / c;
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = len;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        auto* b = BulletWorld::BodyOf(o);
        if (!b) return true;
        Collider* c = b->collider;
        if (c->isTrigger || !c->IsLive()) return true;
        int layer = c->gameObject()->layer;
        if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return true;
        const btTransform& t = o->getWorldTransform();
        Vec3 localOrigin = FromBt(t.invXform(Bt(origin)));
        Vec3 localDirection = FromBt(t.getBasis().transpose() * Bt(direction));
        float at;
        Vec3 normal;
        if (!b->desc.Intersect(localOrigin, localDirection, all ? length : best, at, normal)) return true;
        RaycastHit hit{origin + direction * at, FromBt(t.getBasis() * Bt(normal)).Normalized(), at, c,
                       c->gameObject()};
        if (all) {
            hits.push_back(hit);
        } else {
            best = at;
            hits.assign(1, hit);
        }
        return true;
    }
};

std::optional<RaycastHit> BulletWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                               int layerMask) {
    Vec3 d = direction.Normalized();
    if (d.SqrLength() == 0 || !(maxDistance > 0)) return std::nullopt;
    float length = std::min(maxDistance, kLongestRay);
    RayVisitor v(origin, d, length, layerMask, false);
    broadphase.rayTest(Bt(origin), Bt(origin + d * length), v);
    if (v.hits.empty()) return std::nullopt;
    return v.hits.front();
}

std::vector<RaycastHit> BulletWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                int layerMask) {
    Vec3 d = direction.Normalized();
    if (d.SqrLength() == 0 || !(maxDistance > 0)) return {};
    float length = std::min(maxDistance, kLongestRay);
    RayVisitor v(origin, d, length, layerMask, true);
    broadphase.rayTest(Bt(origin), Bt(origin + d * length), v);
    std::sort(v.hits.begin(), v.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return v.hits;
}

}  // namespace

std::unique_ptr<CollisionWorld> MakeBulletCollisionWorld() {
    return std::make_unique<BulletWorld>();
}

}  // namespace kestra

extern "C" __attribute__((visibility("default"))) kestra::CollisionWorld::Maker kestra_collision_world() {
    return &kestra::MakeBulletCollisionWorld;
}
