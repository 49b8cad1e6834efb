// The GamePlay scene headless, as a player meets it.
//   BM_GamePlayFrame: one frame of a level in play: 12 waypoints, 8 of them holding an enemy, the
//     HUD, the level timer running and one player bullet in flight. The level is the first timed
//     level of the shipped GamePlay scene, lengthened to that size in a copy of the content made
//     for the run; the ride stops at its first enemy as it does in play. Every 600 frames (ten
//     seconds of game time, well inside the level's time) the level starts again, untimed.
//   BM_GamePlaySceneLoad: the asynchronous load of GamePlay, from the request to the activated,
//     built scene, with the frames it takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/RegisterGameTypes.h"
#include "game/combat/Bullet.h"
#include "game/combat/LaunchProjectile.h"
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/PathFollower.h"
#include "platform/services/PreferenceStore.h"

using namespace kestra;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWaypoints = 12;
constexpr int kEnemies = 8;

void RegisterOnce() {
    static bool done = false;
    if (done) return;
    RegisterPlatformTypes();
    RegisterKitTypes();
    RegisterGameTypes();
    done = true;
}

int CountEnemies(const json& level) {
    int n = 0;
    for (const json& w : level["children"])
        for (const json& c : w.value("children", json::array()))
            if (c.value("instance", "") == "Level/Enemy") ++n;
    return n;
}

// Lengthens the level object to kWaypoints waypoints with kEnemies enemies: new waypoints go on
// 12 units further along the road, each with a held enemy that does not fire (so that the level
// stays in play) until there are enough.
void Lengthen(json& level) {
    json& points = level["children"];
    int enemies = CountEnemies(level);
    while (static_cast<int>(points.size()) < kWaypoints) {
        json waypoint = points.back();
        waypoint.erase("id");
        json& p = waypoint["transform"]["position"];
        p[2] = p[2].get<float>() + 12;
        waypoint["name"] = "Waypoint " + std::to_string(points.size());
        json child = {{"name", "Look Point"}, {"transform", {{"position", {0, 1.4, 10}}}}};
        if (enemies < kEnemies) {
            child = {
                {"instance", "Level/Enemy"},
                {"name", "Enemy " + std::to_string(enemies)},
                {"transform", {{"position", {enemies % 2 ? 2 : -2, 0.9, 10}}, {"rotation", {0, 180, 0}}}},
                {"components", {{{"type", "EnemyFire"}, {"DoNotfire", true}}}}};
            ++enemies;
        }
        waypoint["children"] = json::array({child});
        points.push_back(waypoint);
    }
}

// A copy of the shipped content whose first timed Default level is lengthened; returns its
// folder, or an empty string with `error` set.
std::string MakeContent(std::string& error) {
    fs::path dir = fs::temp_directory_path() / ("kestra-gameplay-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(KESTRA_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    fs::path scene = dir / "content" / "scenes" / "GamePlay.json";
    json doc = json::parse(std::ifstream(scene));
    bool done = false;
    auto visit = [&](auto& self, json& o) -> void {
        if (done) return;
        if (o.value("name", "") == "Level 1" && o.contains("children") && !o["children"].empty() &&
            o["children"][0].value("name", "").starts_with("Waypoint")) {
            Lengthen(o);
            done = true;
            return;
        }
        if (o.contains("children"))
            for (json& c : o["children"]) self(self, c);
    };
    for (json& o : doc["objects"]) visit(visit, o);
    if (!done) {
        error = "GamePlay has no level to lengthen";
        return {};
    }
    std::ofstream(scene) << doc.dump(1);
    return (dir / "content").string();
}

class GamePlayRun {
  public:
    GamePlayRun(const std::string& content, const std::string& data) {
        EngineOptions options;
        options.contentDir = content;
        options.dataDir = data;
        options.ads = "none";
        engine_ = std::make_unique<Engine>(options);
        GameManager::Instance().InitializeGame();
        Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    }
    Engine& engine() { return *engine_; }

    // Starts the level and runs until the ride holds at its first enemy; the bullet is fired then.
    // False when the level is not in play.
    bool Start() {
        GameManager::Instance().CurrentMode = "Default";
        GameManager::Instance().CurrentLevel = 1;
        if (!engine_->scenes().LoadSceneNow("GamePlay")) return false;
        for (int i = 0; i < 240; ++i) engine_->Step(1.0 / 60);
        controller_ = engine_->world().FindObjectOfType<Kestra_GameController>();
        auto* launcher = engine_->world().FindObjectOfType<LaunchProjectile>();
        if (!controller_ || !controller_->LevelInPlay() || !launcher) return false;
        // Fired into the sky and slowed so that it stays in flight for the whole run.
        GameObject* shot = Instantiate(launcher->projectile, launcher->transform()->position());
        auto* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
        if (!bullet) return false;
        bullet->target = launcher->transform()->position() + Vec3{0, 1000, 0};
        bullet->speed = 0.001f;
        bullet->HitTime = 1e9f;
        engine_->Step(1.0 / 60);
        return controller_->LevelInPlay();
    }
    bool InPlay() const { return controller_ && controller_->LevelInPlay(); }
    int Waypoints() const { return controller_ ? controller_->Walker->WaypointCount() : 0; }

  private:
    std::unique_ptr<Engine> engine_;
    Kestra_GameController* controller_ = nullptr;
};

struct Fixture {
    std::string content;
    std::string data;
    std::string error;
    Fixture() {
        RegisterOnce();
        Log::SetStderr(false);
        content = MakeContent(error);
        data = (fs::path(content).parent_path() / "data").string();
    }
    ~Fixture() {
        if (!content.empty()) fs::remove_all(fs::path(content).parent_path());
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_GamePlayFrame(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    GamePlayRun run(f.content, f.data);
    if (!run.Start()) return state.SkipWithError("the level is not in play");
    int frames = 0;
    int bullets = 0;
    for (auto _ : state) {
        run.engine().Step(1.0 / 60);
        if (++frames == 600) {
            state.PauseTiming();
            if (!run.InPlay()) return state.SkipWithError("the level left play");
            bullets = static_cast<int>(run.engine().world().FindObjectsOfType<Bullet>().size());
            if (!run.Start()) return state.SkipWithError("the level is not in play");
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["waypoints"] = run.Waypoints();
    state.counters["enemies"] =
        static_cast<double>(run.engine().world().FindGameObjectsWithTag("Enemy").size());
    state.counters["bullets"] =
        bullets ? bullets : static_cast<double>(run.engine().world().FindObjectsOfType<Bullet>().size());
    state.counters["objects"] = static_cast<double>(run.engine().world().ObjectCount());
}
BENCHMARK(BM_GamePlayFrame);

void BM_GamePlaySceneLoad(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.error.empty()) return state.SkipWithError(f.error.c_str());
    GamePlayRun run(f.content, f.data);
    GameManager::Instance().CurrentMode = "Default";
    GameManager::Instance().CurrentLevel = 1;
    int frames = 0;
    for (auto _ : state) {
        auto op = run.engine().scenes().LoadSceneAsync("GamePlay");
        while (!op->isDone && !op->failed) {
            run.engine().Step(1.0 / 60);
            ++frames;
        }
        if (op->failed) return state.SkipWithError("GamePlay did not load");
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
