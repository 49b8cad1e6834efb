// Frame cost of a level of the GamePlay scene drawn at 1280x720 with OpenGL, in a window (under
// Xvfb) or offscreen (SDL_VIDEODRIVER=offscreen): the first level of the default mode, ridden
// from its start, HUD and timer included. Each iteration is one whole engine frame plus glFinish
// and the buffer swap. Run with LP_NUM_THREADS=2 on two cores for the two-core figure.
#include <benchmark/benchmark.h>

#include "BenchWindow.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/content/SceneManager.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"

using namespace kestra;

namespace {

void BM_GamePlayWindowFrame(benchmark::State& state) {
    Log::SetStderr(false);
    // Bases first: the kit and the game derive from the platform's types.
    RegisterPlatformTypes();
    RegisterKitTypes();
    RegisterGameTypes();
    TimeDrawing(state, "gameplay_window_bench", [&](Engine& engine) {
        GameManager::Instance().InitializeGame();
        Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
        GameManager::Instance().CurrentMode = "Default";
        GameManager::Instance().CurrentLevel = 1;
        if (!engine.scenes().LoadSceneNow("GamePlay")) state.SkipWithError("GamePlay did not load");
    });
}
BENCHMARK(BM_GamePlayWindowFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
