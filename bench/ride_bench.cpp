// One headless frame of a ride, all of the engine's per-frame work included: a rider follows a
// closed 10-waypoint path of about 320 units at 12 units per second, oriented along it, and casts
// one 200-unit ray forward per frame against 20 boxes beside the path, while a small sphere flies
// swept toward the current target box at 60 units per second and starts again from the rider
// whenever it touches it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "BenchCheck.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/core/World.h"
#include "platform/motion/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"

using namespace kestra;

namespace {

class ForwardRay : public Component {
  public:
    int hits = 0;
    void Update() override {
        Transform* t = transform();
        if (Physics::Raycast(t->position(), t->forward(), 200)) ++hits;
    }
};

class Shot : public Component {
  public:
    Transform* rider = nullptr;
    std::vector<Transform*> boxes;
    size_t target = 0;
    int touches = 0;
    void Update() override {
        Transform* t = transform();
        Vec3 to = boxes[target]->position() - t->position();
        float step = 60 * Time::deltaTime();
        t->SetPosition(to.Length() <= step ? boxes[target]->position()
                                           : t->position() + to.Normalized() * step);
    }
    void OnCollisionEnter(const Collision& c) override {
        if (c.transform() != boxes[target]) return;
        ++touches;
        target = (target + 1) % boxes.size();
        transform()->SetPosition(rider->position());
    }
};

void BM_RideFrame(benchmark::State& state) {
    Log::SetStderr(false);
    Engine engine;
    World& w = engine.world();
    // 10 waypoints on a circle of radius 51: a closed curve of about 320 units.
    GameObject* path = w.CreateObject("Path");
    for (int i = 0; i < 10; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 10;
        w.CreateObject("W" + std::to_string(i), &path->transform())
            ->transform()
            .SetPosition({51 * std::cos(a), 1.5f, 51 * std::sin(a)});
    }
    std::vector<Transform*> boxes;
    for (int i = 0; i < 20; ++i) {
        float a = 6.2831853f * (static_cast<float>(i) + 0.5f) / 20;
        float r = i % 2 ? 46.0f : 56.0f;
        GameObject* b = w.CreateObject("Box" + std::to_string(i));
        b->transform().SetPosition({r * std::cos(a), 1.5f, r * std::sin(a)});
        b->AddComponent<BoxCollider>()->size = {2, 3, 2};
        boxes.push_back(&b->transform());
    }
    GameObject* rider = w.CreateObject("Rider");
    auto* follower = rider->AddComponent<PathFollower>();
    follower->path = path;
    follower->speed = 12;
    follower->loopType = PathLoopType::Loop;
    auto* ray = rider->AddComponent<ForwardRay>();
    GameObject* shotObject = w.CreateObject("Shot");
    shotObject->AddComponent<SphereCollider>()->radius = 0.1f;
    auto* shot = shotObject->AddComponent<Shot>();
    shot->rider = &rider->transform();
    shot->boxes = boxes;
    follower->StartMove();
    engine.Step(1.0 / 60);
    const float length = follower->PathLength();
    if (!bench::Require(
            state, path->transform().childCount() == 10 && length > 300 && length < 340,
            "the ride's path is not 10 waypoints of about 320 units (" + std::to_string(length) + ")") ||
        !bench::Require(state, w.FindObjectsOfType<BoxCollider>().size() == 20, "the 20 boxes are not there"))
        return;
    for (auto _ : state) engine.Step(1.0 / 60);
    if (!bench::Require(state, state.iterations() < 600 || shot->touches > 0, "the shot never touched a box"))
        return;
    state.counters["path length"] = follower->PathLength();
    state.counters["ray hit share"] =
        static_cast<double>(ray->hits) / static_cast<double>(state.iterations());
    state.counters["touches"] = shot->touches;
}
BENCHMARK(BM_RideFrame);

}  // namespace

KESTRA_BENCH_MAIN();
