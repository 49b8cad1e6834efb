// Frame cost of a street of models at 1280x720 with OpenGL: enemies playing their fall on a
// loop among props and buildings, the way a level looks. Each iteration is one engine frame plus
// glFinish. Args: enemies, props. Run under Xvfb or with SDL_VIDEODRIVER=offscreen.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchWindow.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

using namespace kestra;

namespace {

void Street(Engine& engine, int enemies, int props) {
    World& w = engine.world();
    GameObject* cam = w.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 3, -12});
    cam->transform().SetEulerAngles({10, 0, 0});
    cam->AddComponent<Camera>()->fog = true;
    w.CreateObject("Sun")->AddComponent<Light>();
    const char* kinds[] = {"Props/Crate",     "Props/Barrel", "Props/Car",       "Props/StreetLamp",
                           "Props/CoverWall", "Props/Tree",   "Buildings/House", "Buildings/Tower"};
    for (int i = 0; i < props; ++i) {
        GameObject* o = w.CreateObject("Prop " + std::to_string(i));
        o->transform().SetPosition(
            {static_cast<float>((i % 2 ? 1 : -1) * (6 + i % 5 * 3)), 0, static_cast<float>(i / 2 * 4)});
        o->AddComponent<ModelRenderer>()->model = Model::Load(kinds[i % 8]);
    }
    for (int i = 0; i < enemies; ++i) {
        GameObject* o = w.CreateObject("Enemy " + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i % 5 - 2) * 2.5f, 0, 8.0f + i / 5 * 4.0f});
        o->transform().SetEulerAngles({0, 180, 0});
        auto* r = o->AddComponent<ModelRenderer>();
        r->model = Model::Load("Enemy");
        r->loop = true;
        r->Play("Death");
    }
}

void BM_ModelStreetFrame(benchmark::State& state) {
    TimeDrawing(state, "model_bench", [&](Engine& engine) {
        Street(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    });
}
BENCHMARK(BM_ModelStreetFrame)->Args({8, 40})->Args({8, 0})->Args({0, 40})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
