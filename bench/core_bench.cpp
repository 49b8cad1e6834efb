// Frame cost of the engine core, headless.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_MAIN();
