// Times whole engine frames drawn with OpenGL in a 1280x720 window (under Xvfb, or offscreen with
// SDL_VIDEODRIVER=offscreen): each iteration is one frame plus glFinish, so the figure includes
// the GPU work. `build` fills the engine's world first.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/Window.h"

namespace kestra {

template <class Build>
void TimeDrawing(benchmark::State& state, const char* title, Build build) {
    RegisterPlatformTypes();
    EngineOptions options;
    options.headless = false;
    Engine engine(options);
    auto owned = std::make_unique<Window>();
    std::string error;
    if (!owned->Open(1280, 720, title, &error)) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    Window& window = *owned;
    engine.SetService(std::move(owned));
    auto renderer = std::make_unique<GlRenderer>(window);
    GlRenderer& gl = *renderer;
    engine.SetService(std::move(renderer));
    build(engine);
    auto frame = [&] {
        window.Poll(engine.Service<InputState>());
        engine.Step(1.0 / 60.0);
        gl.Finish();
    };
    for (int i = 0; i < 3; ++i) frame();  // shaders compile, atlases fill
    for (auto _ : state) {
        frame();
        window.Swap();
    }
    state.counters["draw_calls"] = gl.drawCalls();
}

}  // namespace kestra
