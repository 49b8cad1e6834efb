// Frame cost of drawing: 500 lit primitives and 30 user-interface elements (12 of them text)
// at 1280x720 with OpenGL, in a window (under Xvfb) or offscreen (SDL_VIDEODRIVER=offscreen).
// Each iteration is one whole engine frame plus glFinish, so the figure includes the GPU work
// (Mesa's software renderer here). Run with LP_NUM_THREADS=2 for the two-core figure.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace kestra;

namespace {

// True when the world holds what was asked for.
bool BuildScene(Engine& engine, int shapes, int elements) {
    World& w = engine.world();
    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 12, -30});
    cam->transform().SetEulerAngles({20, 0, 0});
    auto* camera = cam->AddComponent<Camera>();
    camera->fog = true;
    if (getenv("BENCH_SOLID")) camera->clearFlags = CameraClearFlags::SolidColor;
    GameObject* sun = w.CreateObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    for (int i = 0; i < shapes; ++i) {
        GameObject* o = w.CreateObject("Shape " + std::to_string(i));
        o->transform().SetPosition(
            {static_cast<float>(i % 25 - 12) * 2.0f, 0.5f, static_cast<float>(i / 25) * 2.0f});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 360), 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = static_cast<PrimitiveMesh>(i % 4);  // cube, sphere, capsule, cylinder
        r->color = Color(0.3f + 0.7f * (i % 7) / 7.0f, 0.4f, 0.9f - 0.6f * (i % 5) / 5.0f);
    }
    GameObject* canvas = w.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < elements; ++i) {
        GameObject* e = w.CreateObject("Element " + std::to_string(i), &canvas->transform());
        auto* rt = e->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {20.0f + (i % 3) * 420, -20.0f - (i / 3) * 68.0f};
        rt->sizeDelta = {400, 60};
        if (i % 5 < 2) {
            auto* t = e->AddComponent<Text>();
            t->text = "Label " + std::to_string(i) + ": coins 1,250 gems 42";
            t->fontSize = 18 + (i % 3) * 6;
            t->color = Color::White();
        } else {
            e->AddComponent<Image>()->color = Color(0.1f, 0.12f, 0.2f, 0.8f);
        }
    }
    return static_cast<int>(w.FindObjectsOfType<MeshRenderer>().size()) == shapes &&
           canvas->transform().childCount() == elements;
}

void BM_RenderFrame(benchmark::State& state) {
    const int shapes = static_cast<int>(state.range(0)), elements = static_cast<int>(state.range(1));
    // The sky, one batch per primitive mesh, at least one for the interface.
    const int minDrawCalls = 1 + (shapes > 0 ? 4 : 0) + (elements > 0 ? 1 : 0);
    TimeDrawing(state, "render_bench", minDrawCalls, [&](Engine& engine) {
        return bench::Require(state, BuildScene(engine, shapes, elements),
                              "the scene lacks shapes or elements");
    });
}
// Args: lit primitives, user-interface elements. The first is the figure asked for; the others
// show where the time goes.
BENCHMARK(BM_RenderFrame)
    ->Args({500, 30})
    ->Args({500, 0})
    ->Args({0, 30})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

KESTRA_BENCH_MAIN();
