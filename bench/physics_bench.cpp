// The collision world: one ray against 200 colliders, one physics step with 50 movers among
// them (slow movers: discrete contacts only; fast movers: every one swept), and removing a crowd
// of colliders that touch each other.
#include <benchmark/benchmark.h>

#include <random>

#include "BenchCheck.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

using namespace kestra;

namespace {

struct Field {
    Engine engine;
    std::mt19937 rng{7};
    std::vector<GameObject*> movers;
    std::vector<Vec3> velocity;

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // 200 boxes of 1 to 3 units in a 100 x 10 x 100 field, on layers 0 to 7.
    Field() {
        Log::SetStderr(false);
        for (int i = 0; i < 200; ++i) {
            GameObject* o = engine.world().CreateObject("Box");
            o->layer = i % 8;
            o->transform().SetPosition({Uniform(-50, 50), Uniform(0, 10), Uniform(-50, 50)});
            o->transform().SetLocalRotation(Quat::Euler(0, Uniform(0, 360), 0));
            o->AddComponent<BoxCollider>()->size = {Uniform(1, 3), Uniform(1, 3), Uniform(1, 3)};
        }
        engine.Step(1.0 / 60);
    }
    void AddMovers(int n, float speed) {
        for (int i = 0; i < n; ++i) {
            GameObject* o = engine.world().CreateObject("Mover");
            o->transform().SetPosition({Uniform(-50, 50), Uniform(0, 10), Uniform(-50, 50)});
            o->AddComponent<SphereCollider>()->radius = 0.2f;
            movers.push_back(o);
            velocity.push_back(Vec3{Uniform(-1, 1), 0, Uniform(-1, 1)}.Normalized() * speed);
        }
        engine.Step(1.0 / 60);
    }
    void MoveAll() {
        for (size_t i = 0; i < movers.size(); ++i) {
            Transform& t = movers[i]->transform();
            Vec3 p = t.localPosition() + velocity[i];
            if (std::fabs(p.x) > 50 || std::fabs(p.z) > 50) velocity[i] = -velocity[i];
            t.SetLocalPosition(p);
        }
    }
};

void BM_Raycast200Colliders(benchmark::State& state) {
    Field f;
    PhysicsWorld& world = f.engine.Service<PhysicsWorld>();
    std::vector<std::pair<Vec3, Vec3>> rays;
    for (int i = 0; i < 256; ++i) {
        float a = f.Uniform(0, 6.2831853f);
        Vec3 origin{60 * std::cos(a), f.Uniform(0, 10), 60 * std::sin(a)};
        Vec3 aim{f.Uniform(-30, 30), f.Uniform(0, 10), f.Uniform(-30, 30)};
        rays.emplace_back(origin, aim - origin);
    }
    if (!bench::Require(state, f.engine.world().FindObjectsOfType<BoxCollider>().size() == 200,
                        "the field does not hold 200 colliders"))
        return;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& [o, d] = rays[i++ & 255];
        auto hit = world.Raycast(o, d, 200, ~(1 << 3));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // A ray that never hits measures nothing of the search.
    if (!bench::Require(state, hits > 0, "no ray hit a collider")) return;
    state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast200Colliders);

void BM_ContactStep50Movers(benchmark::State& state) {
    Field f;
    float speed = static_cast<float>(state.range(0)) / 100.0f;
    f.AddMovers(50, speed);
    if (!bench::Require(state, f.engine.world().FindObjectsOfType<SphereCollider>().size() == 50,
                        "the field does not hold 50 movers"))
        return;
    PhysicsWorld& world = f.engine.Service<PhysicsWorld>();
    for (auto _ : state) {
        f.MoveAll();
        world.Step();
    }
    state.SetLabel(speed < 0.2f ? "slow: discrete only" : "fast: every mover swept");
}
// Per-frame movement of 0.05 (below the movers' radius) and 1.0 units (swept).
BENCHMARK(BM_ContactStep50Movers)->Arg(5)->Arg(100);

// Removing a crowd: N boxes spawned in a heap where each touches the others (up to 1000), one
// step to find the touches, then every box's collider switched off and one more step. The
// removal's cost should grow with the pairs removed, not with N times the pairs still there.
void BM_RemoveTouchingCrowd(benchmark::State& state) {
    Log::SetStderr(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Engine engine;
        std::vector<GameObject*> crowd;
        for (int i = 0; i < n; ++i) {
            GameObject* o = engine.world().CreateObject("Item");
            o->transform().SetPosition({(i % 10) * 0.1f, ((i / 10) % 10) * 0.1f, (i / 100) * 0.1f});
            o->AddComponent<BoxCollider>()->size = {1, 1, 1};
            crowd.push_back(o);
        }
        engine.Step(1.0 / 60);
        PhysicsWorld& physics = engine.Service<PhysicsWorld>();
        physics.Step();
        state.ResumeTiming();
        // Switched off at once, each leaves the world while the others still touch it.
        for (GameObject* o : crowd) o->GetComponent<BoxCollider>()->SetEnabled(false);
        physics.Step();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_RemoveTouchingCrowd)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

KESTRA_BENCH_MAIN();
