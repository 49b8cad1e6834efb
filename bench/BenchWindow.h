// Times whole engine frames drawn with OpenGL in a 1280x720 window (under Xvfb, or offscreen with
// SDL_VIDEODRIVER=offscreen): each iteration is one frame plus glFinish, so the figure includes
// the GPU work. `build` fills the engine's world first and says whether it built what the figure
// claims; after the first frames the renderer must have given at least `minDrawCalls` draw calls,
// else the benchmark fails (BenchCheck.h). The window is `width` x `height`. The run keeps its saves in a
// folder of its own; the counters add the median and 99th percentile of the frame times, and the medians of
// its parts: the engine's step with the draw calls given (submit), the wait for the GPU to draw them (gpu)
// and the buffer swap (swap). With KESTRA_FRAME_LOG set to a file, every timed frame of the last run is
// written there, one line each: frame, total, submit, gpu and swap in ms, the frame's draw calls and the
// processor time the whole process (the renderer's threads included) spent on it, in ms: on a busy
// machine that last figure says what the frame cost when its wall time says how long it waited.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchCheck.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/backends/sdl/SdlWindowSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Renderer.h"

namespace kestra {

template <class Build>
void TimeDrawing(benchmark::State& state, const char* title, int minDrawCalls, Build build, int width = 1280,
                 int height = 720) {
    RegisterPlatformTypes();
    EngineOptions options;
    options.headless = false;
    options.ads = "none";
    // A folder of this process's own: two runs at once (a test run beside an instruction count)
    // must not remove each other's save.
    auto data = std::filesystem::temp_directory_path() /
                (std::string("kestra-bench-") + title + "-" + std::to_string(getpid()));
    options.dataDir = data.string();
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() { std::filesystem::remove_all(dir); }
    } cleanup{data};
    Engine engine(options);
    // One seed, so that every run draws the same scene (the looks and places its random choices
    // give): frame times and instruction counts of two runs compare the renderer, not the luck.
    engine.SetSeed(1);
    WindowSystem& system = SdlWindowSystem();
    std::unique_ptr<GameWindow> owned = system.MakeWindow();
    std::string error;
    if (!bench::Require(state, owned->Open(width, height, title, &error), "no window: " + error)) return;
    GameWindow& window = *owned;
    engine.SetService<GameWindow>(std::move(owned));
    std::unique_ptr<Renderer> renderer = system.MakeRenderer(window);
    Renderer& gl = *renderer;
    engine.SetService<Renderer>(std::move(renderer));
    bench::LoggedErrors errors;
    if (!build(engine)) return;
    auto frame = [&] {
        window.Poll(engine.Service<InputState>());
        engine.Step(1.0 / 60.0);
        gl.Finish();
    };
    for (int i = 0; i < 3; ++i) frame();  // shaders compile, atlases fill
    // KESTRA_BENCH_EXTRA_FRAMES=N draws and shows N more frames before the timed ones: two runs
    // that differ only in N tell, by their difference, what N frames cost (an instruction count
    // under callgrind is the same from run to run, where a time is not; see
    // scripts/count-frame-instructions).
    if (const char* extra = std::getenv("KESTRA_BENCH_EXTRA_FRAMES"))
        for (int i = 0, n = std::atoi(extra); i < n; ++i) {
            frame();
            window.Swap();
        }
    const InputState& input = engine.Service<InputState>();
    if (!bench::Require(state, input.screenWidth() == width && input.screenHeight() == height,
                        "the window draws " + std::to_string(input.screenWidth()) + "x" +
                            std::to_string(input.screenHeight()) + ", not " + std::to_string(width) + "x" +
                            std::to_string(height)) ||
        !bench::Require(state, gl.drawCalls() >= minDrawCalls,
                        std::to_string(gl.drawCalls()) + " draw calls, fewer than the " +
                            std::to_string(minDrawCalls) + " the scene needs") ||
        !errors.RequireNone(state, "building the scene"))
        return;
    using Clock = std::chrono::steady_clock;
    auto since = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    std::vector<double> ms, submit, gpu, swap;
    std::vector<int> calls;
    std::vector<double> cpu;
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    for (auto _ : state) {
        const double cpuStart = cpuNow();
        auto start = Clock::now();
        window.Poll(engine.Service<InputState>());
        engine.Step(1.0 / 60.0);
        auto stepped = Clock::now();
        gl.Finish();
        auto drawn = Clock::now();
        window.Swap();
        auto end = Clock::now();
        ms.push_back(since(start, end));
        submit.push_back(since(start, stepped));
        gpu.push_back(since(stepped, drawn));
        swap.push_back(since(drawn, end));
        calls.push_back(gl.drawCalls());
        cpu.push_back(cpuNow() - cpuStart);
    }
    if (const char* log = std::getenv("KESTRA_FRAME_LOG"); log && *log) {
        std::ofstream out(log, std::ios::trunc);
        out << "frame total submit gpu swap draw_calls cpu\n";
        for (size_t i = 0; i < ms.size(); ++i)
            out << i << ' ' << ms[i] << ' ' << submit[i] << ' ' << gpu[i] << ' ' << swap[i] << ' ' << calls[i]
                << ' ' << cpu[i] << '\n';
    }
    state.counters["draw_calls"] = gl.drawCalls();
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    if (!ms.empty()) {
        state.counters["median_ms"] = median(ms);
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["submit_ms"] = median(submit);
        state.counters["gpu_ms"] = median(gpu);
        state.counters["swap_ms"] = median(swap);
    }
}

}  // namespace kestra
