// Frame cost of the engine core, headless.
//   BM_ThousandTurningObjectsFrame: a frame of 1,000 objects, each turned by its own component.
//   BM_ThousandTurnsArithmetic: the same turns on 1,000 rotations in one array, with no engine:
//     what the turning itself costs, the floor of the frame above.
#include <benchmark/benchmark.h>

#include <vector>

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

void BM_EmptySceneFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptySceneFrame);

void BM_ThousandTurningObjectsFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i) engine.world().CreateObject("Turner")->AddComponent<Turner>();
    engine.Step(1.0 / 60.0);  // Start
    for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_ThousandTurningObjectsFrame);

void BM_ThousandTurnsArithmetic(benchmark::State& state) {
    Engine engine;
    engine.Step(1.0 / 60.0);
    std::vector<Quat> rotations(1000);
    for (auto _ : state) {
        for (Quat& r : rotations) {
            float degrees = Time::deltaTime() * kRad2Deg;
            benchmark::DoNotOptimize(degrees);
            r = (r * Quat::AngleAxis(degrees, Vec3::Up())).Normalized();
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ThousandTurnsArithmetic);

}  // namespace

BENCHMARK_MAIN();
