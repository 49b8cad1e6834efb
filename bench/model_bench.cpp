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

// True when every model loaded.
bool Street(Engine& engine, int enemies, int props) {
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
    for (ModelRenderer* r : w.FindObjectsOfType<ModelRenderer>())
        if (!r->model) return false;
    return static_cast<int>(w.FindObjectsOfType<ModelRenderer>().size()) == enemies + props;
}

void BM_ModelStreetFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0)), props = static_cast<int>(state.range(1));
    // The sky and a draw call for each kind of model in the street at least.
    const int minDrawCalls = 1 + (enemies > 0 ? 1 : 0) + (props > 0 ? 8 : 0);
    TimeDrawing(state, "model_bench", minDrawCalls, [&](Engine& engine) {
        return bench::Require(state, Street(engine, enemies, props), "a model of the street did not load");
    });
}
BENCHMARK(BM_ModelStreetFrame)->Args({8, 40})->Args({8, 0})->Args({0, 40})->Unit(benchmark::kMillisecond);

}  // namespace

KESTRA_BENCH_MAIN();
