// The windowed run in the browser: the page calls one frame per animation frame
// (emscripten_set_main_loop); the function that set it up has returned by then, while the
// engine and the driver it was given live on, in the frame of main() the loop keeps. When the
// run ends the loop stops, the run's end is done (`finish`), the data folder is copied out to
// IndexedDB and the page learns the exit status.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "app/GameLoop.h"
#include "app/WindowLoop.h"
#include "platform/backends/web/WebStorage.h"
#include "platform/backends/web/WebWindowSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/WindowSystem.h"
#include "platform/services/ApplicationFocus.h"

namespace kestra {

namespace {

// Game frames per animation frame the page asks for (?speed=N): above 1, frames are stepped at
// the fixed frame time and only the last of each animation frame is drawn.
// clang-format off: JavaScript
EM_JS(int, PageSpeed, (), { return Module.kestraSpeed | 0; });
// clang-format on

struct WebRun {
    Engine* engine = nullptr;
    const CommandLine* cmd = nullptr;
    FrameDriver* driver = nullptr;
    RunFinish finish;
    GameWindow* window = nullptr;
    long long frames = 0;
    double elapsed = 0;
    double last = 0;
    int speed = 1;
};
WebRun run;

void EndRun() {
    emscripten_cancel_main_loop();
    int status = run.finish(FinishRun(run.driver, 0));
    std::fflush(nullptr);
    WebStorage::FinishRun(status);
}

void Frame() {
    Engine& engine = *run.engine;
    GameWindow::Events ev = run.window->Poll(engine.Service<InputState>());
    ApplicationFocus& focus = engine.Service<ApplicationFocus>();
    if (ev.focusGained) focus.SetFocused(true);
    if (ev.focusLost) focus.SetFocused(false);
    double now = emscripten_get_now() / 1000.0;
    for (int i = 0; i < run.speed; ++i) {
        if (!NextRunFrame(engine, *run.cmd, run.driver, run.frames, run.elapsed)) {
            EndRun();
            return;
        }
        // Real time between animation frames, at most a tenth of a second (a tab in the
        // background gets none for a while).
        double dt = run.frames == 0 || run.speed > 1 ? run.cmd->fixedDt : std::min(now - run.last, 0.1);
        SetWebFrameDrawn(i == run.speed - 1);
        engine.Step(dt);
        ++run.frames;
        run.elapsed += dt;
    }
    run.last = now;
    WebStorage::SyncIfChanged();
}

}  // namespace

int RunWindowed(Engine& engine, const CommandLine& cmd, FrameDriver* driver, const RunFinish& finish) {
    WindowSystem* system = WindowSystem::Installed();
    std::unique_ptr<GameWindow> owned = system->MakeWindow();
    std::string error;
    if (!owned->Open(1280, 720, "Kestra Rail Shooter", &error)) {
        std::fprintf(stderr, "kestra: %s\n", error.c_str());
        int status = finish(1);
        WebStorage::FinishRun(status);
        return status;
    }
    run.window = owned.get();
    engine.SetService<GameWindow>(std::move(owned));
    engine.SetService<Renderer>(system->MakeRenderer(*run.window));
    Log::Info("render: " + run.window->glVersion());
    run.engine = &engine;
    run.cmd = &cmd;
    run.driver = driver;
    run.finish = finish;
    run.speed = std::clamp(PageSpeed(), 1, 64);
    run.last = emscripten_get_now() / 1000.0;
    // Does not return: main()'s frame, which holds the engine, stays as it is.
    emscripten_set_main_loop(Frame, 0, 1);
    return 0;
}

}  // namespace kestra
