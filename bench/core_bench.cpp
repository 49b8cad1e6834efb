// Frame cost of the engine core, headless, and how it scales with the objects of a scene.
//   BM_EmptySceneFrame: a frame of an empty scene, the engine's fixed cost.
//   BM_StillObjectsFrame/N: N objects whose component has no per-frame step: nothing to run.
//   BM_IdleObjectsFrame/N: N objects whose component has an empty per-frame step: the engine's own
//     cost of an updating object (the per_object counter: time per object, goal <= 2 ns).
//   BM_TurningObjectsFrame/N: N objects, each turned by its own component.
//   BM_TurnsArithmetic/N: the same turns on N rotations in one array, with no engine: what the
//     turning itself costs, the floor of the frame above.
// Each checks that it built the N objects and, where they update, that they ran.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchCheck.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/TimeState.h"
#include "platform/core/World.h"

using namespace kestra;

namespace {

// Turns its object about the up axis by frame time x 1 radian per second.
class Turner : public Component {
  public:
    void Update() override { transform()->Rotate(Vec3::Up(), Time::deltaTime() * kRad2Deg); }
};

// Has a per-frame step that does nothing: what remains is the engine's dispatch.
class Idle : public Component {
  public:
    void Update() override {}
};

// Has no per-frame step at all.
class Still : public Component {};

// Time per object of the frame, as a counter.
benchmark::Counter PerObject(int n) {
    return benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptySceneFrame);

template <class C>
bool Populate(benchmark::State& state, Engine& engine, int n) {
    for (int i = 0; i < n; ++i) engine.world().CreateObject("Object")->AddComponent<C>();
    engine.Step(1.0 / 60.0);  // Start
    return bench::Require(
        state, engine.world().ObjectCount() == static_cast<size_t>(n),
        "built " + std::to_string(engine.world().ObjectCount()) + " objects, not " + std::to_string(n));
}

void BM_StillObjectsFrame(benchmark::State& state) {
    Engine engine;
    int n = static_cast<int>(state.range(0));
    if (!Populate<Still>(state, engine, n)) return;
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["per_object"] = PerObject(n);
}
BENCHMARK(BM_StillObjectsFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_IdleObjectsFrame(benchmark::State& state) {
    Engine engine;
    int n = static_cast<int>(state.range(0));
    if (!Populate<Idle>(state, engine, n)) return;
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.counters["per_object"] = PerObject(n);
}
BENCHMARK(BM_IdleObjectsFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TurningObjectsFrame(benchmark::State& state) {
    Engine engine;
    int n = static_cast<int>(state.range(0));
    if (!Populate<Turner>(state, engine, n)) return;
    GameObject* first = engine.world().FindObjectOfType<Turner>()->gameObject();
    Quat before = first->transform().rotation();
    for (auto _ : state) engine.Step(1.0 / 60.0);
    if (!bench::Require(state, !(first->transform().rotation() == before), "the objects did not turn"))
        return;
    state.counters["per_object"] = PerObject(n);
}
BENCHMARK(BM_TurningObjectsFrame)->Arg(100)->Arg(1000)->Arg(10000);

void BM_TurnsArithmetic(benchmark::State& state) {
    Engine engine;
    engine.Step(1.0 / 60.0);
    int n = static_cast<int>(state.range(0));
    std::vector<Quat> rotations(static_cast<size_t>(n));
    for (auto _ : state) {
        for (Quat& r : rotations) {
            float degrees = Time::deltaTime() * kRad2Deg;
            benchmark::DoNotOptimize(degrees);
            r = (r * Quat::AngleAxis(degrees, Vec3::Up())).Normalized();
        }
        benchmark::ClobberMemory();
    }
    state.counters["per_object"] = PerObject(n);
}
BENCHMARK(BM_TurnsArithmetic)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

KESTRA_BENCH_MAIN();
