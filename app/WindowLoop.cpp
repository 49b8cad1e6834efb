/*
 * Opens a window, hands it and its renderer to the engine as services, then repeats one cycle:
 * poll events, apply focus changes, ask NextRunFrame, step, swap. Frame time comes from the steady
 * clock unless the driver lists its own. After the loop an optional screenshot is saved, and the
 * exit status goes through `finish`, as it does on the early failures.
 */
#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "app/GameLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowSystem.h"
#include "platform/services/Application.h"
#include "platform/services/ApplicationFocus.h"

namespace kestra {

int RunWindowed(Engine& engine, const CommandLine& cmd, FrameDriver* driver, const RunFinish& finish) {
    WindowSystem* system = WindowSystem::Installed();
    if (!system) {
        std::fprintf(stderr, "kestra: no window system is loaded; a headless run (--headless) needs none\n");
        return finish(1);
    }
    std::unique_ptr<GameWindow> owned = system->MakeWindow();
    std::string error;
    if (!owned->Open(cmd.windowWidth, cmd.windowHeight, "Kestra Rail Shooter", &error)) {
        std::fprintf(stderr, "kestra: %s\n", error.c_str());
        return finish(1);
    }
    // Taken before ownership moves to the engine; the move passes on the pointer, not the window,
    // so the reference stays valid.
    GameWindow& window = *owned;
    engine.SetService<GameWindow>(std::move(owned));
    engine.SetService<Renderer>(system->MakeRenderer(window));
    Log::Info("render: OpenGL " + window.glVersion());
    InputState& input = engine.Service<InputState>();
    // Where the window's own pointer and keys go when the driver owns the input; it still gives
    // the window's size.
    std::unique_ptr<InputState> leftOut;
    // Polling into a spare state keeps real mouse and key events away from the state the driver
    // feeds.
    if (driver && driver->OwnsInput()) leftOut = std::make_unique<InputState>();
    ApplicationFocus& focus = engine.Service<ApplicationFocus>();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long long frames = 0;
    double elapsed = 0;
    bool hadFocus = false;  // a window that never had focus (no window manager) does not pause
    while (true) {
        // Polled before NextRunFrame, so the driver's turn comes after this frame's events.
        GameWindow::Events ev = window.Poll(leftOut ? *leftOut : input);
        if (leftOut) input.SetScreenSize(leftOut->screenWidth(), leftOut->screenHeight());
        if (ev.quit) break;
        if (ev.focusGained) {
            hadFocus = true;
            focus.SetFocused(true);
        }
        if (ev.focusLost && hadFocus) focus.SetFocused(false);
        if (!NextRunFrame(engine, cmd, driver, frames, elapsed)) break;
        auto now = Clock::now();
        // The first frame has no earlier one to measure from, so it takes the fixed step.
        double dt = frames == 0 ? cmd.fixedDt : std::chrono::duration<double>(now - last).count();
        // A replay keeps the recorded session's clock, however fast this window draws.
        if (std::optional<double> listed = driver ? driver->FrameTime(frames) : std::nullopt) dt = *listed;
        last = now;
        engine.Step(dt);
        Application::ReapChildren();
        window.Swap();
        ++frames;
        elapsed += dt;
    }

    Application::ReapChildren(2.0);
    int status = 0;
    // Saved while the engine still holds the window and renderer. A failure sets status 1, which
    // FinishRun puts ahead of the driver's own code.
    if (!cmd.screenshot.empty()) {
        if (SaveScreenshot(engine, cmd.screenshot, &error)) {
            std::fprintf(stderr, "kestra: screenshot written to %s\n", cmd.screenshot.c_str());
        } else {
            std::fprintf(stderr, "kestra: %s\n", error.c_str());
            status = 1;
        }
    }
    return finish(FinishRun(driver, status));
}

}  // namespace kestra
