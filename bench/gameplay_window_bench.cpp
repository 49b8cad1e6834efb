// Frame cost of a level of the GamePlay scene drawn at 1280x720 and 1920x1080 with OpenGL, in a window (under
// Xvfb) or offscreen (SDL_VIDEODRIVER=offscreen): the first level of the default mode, ridden
// from its start, HUD and timer included. Each iteration is one whole engine frame plus glFinish
// and the buffer swap. Run with LP_NUM_THREADS=2 on two cores for the two-core figure. The level
// must be in play with its enemies, its content must log no error, and it must be drawn.
#include <benchmark/benchmark.h>

#include "BenchWindow.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/LevelRequest.h"
#include "kit/startup/KitStartup.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/PreferenceStore.h"

using namespace kestra;

namespace {

void BM_GamePlayWindowFrame(benchmark::State& state) {
    Log::SetStderr(false);
    // Bases first: the kit and the game derive from the platform's types.
    RegisterPlatformTypes();
    RegisterKitTypes();
    RegisterGameTypes();
    // The level's road, scenery, enemies, gun and interface take many more than this.
    constexpr int kMinDrawCalls = 20;
    TimeDrawing(
        state, "gameplay_window_bench", kMinDrawCalls,
        [&](Engine& engine) {
            KitStartup::InitializeGame();
            Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
            if (!bench::Require(
                    state, engine.scenes().LoadSceneNow("GamePlay", nullptr, LevelRequest{"Default", 1, 0}),
                    "GamePlay did not load"))
                return false;
            for (int i = 0; i < 10; ++i) engine.Step(1.0 / 60);
            auto* controller = engine.world().FindObjectOfType<Kestra_GameController>();
            size_t enemies = engine.world().FindGameObjectsWithTag("Enemy").size();
            return bench::Require(state, controller && enemies >= 2,
                                  "level 1 is not set up (" + std::to_string(enemies) + " enemies)");
        },
        static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_GamePlayWindowFrame)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

KESTRA_BENCH_MAIN();
