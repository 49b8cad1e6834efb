// The GamePlay scene headless, as a player meets it.
//   BM_GamePlayFrame/N: one frame of a level in play with N enemies (8, 32, 128), each on a
//     waypoint of its own (12 waypoints for 8, one more for each further enemy), the HUD, the level
//     timer running and one player bullet in flight. The level is the first timed level of the
//     shipped GamePlay scene, lengthened to that size with the content's own gunman template
//     (Levels/Gunman) in a copy of the content made for the run; the ride stops at its first enemy
//     as it does in play, once the objective is closed. Every 600 frames (ten seconds of game time, well
//     inside the level's time) the level starts again, untimed. The run checks that the level holds the
//     enemies, waypoints and bullet it claims and that the content logged no error, and fails otherwise.
//   BM_GamePlaySceneLoad: the asynchronous load of GamePlay, from the request to the activated,
//     built scene, with the frames it takes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "BenchCheck.h"
#include "game/RegisterGameTypes.h"
#include "game/combat/Bullet.h"
#include "game/combat/LaunchProjectile.h"
#include "kit/RegisterKitTypes.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/LevelRequest.h"
#include "kit/startup/KitStartup.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/io/PreferenceStore.h"
#include "platform/motion/PathFollower.h"

using namespace kestra;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kWaypoints = 12;  // at least, as many as it takes for the enemies beyond
constexpr const char* kEnemyTemplate = "Levels/Gunman";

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
            if (c.value("instance", "") == kEnemyTemplate) ++n;
    return n;
}

// Lengthens the level object to `wanted` enemies and at least kWaypoints waypoints: new waypoints
// go on 12 units further along the road, each with a held enemy that does not fire (so that the
// level stays in play) until there are enough.
void Lengthen(json& level, int wanted) {
    json& points = level["children"];
    int enemies = CountEnemies(level);
    while (static_cast<int>(points.size()) < kWaypoints || enemies < wanted) {
        json waypoint = points.back();
        waypoint.erase("id");
        json& p = waypoint["transform"]["position"];
        p[2] = p[2].get<float>() + 12;
        waypoint["name"] = "Waypoint " + std::to_string(points.size());
        json child = {{"name", "Look Point"}, {"transform", {{"position", {0, 1.4, 10}}}}};
        if (enemies < wanted) {
            child = {
                {"instance", kEnemyTemplate},
                {"name", "Enemy " + std::to_string(enemies)},
                {"transform", {{"position", {enemies % 2 ? 2 : -2, 0.9, 10}}, {"rotation", {0, 180, 0}}}},
                {"components", {{{"type", "EnemyFire"}, {"DoNotfire", true}}}}};
            ++enemies;
        }
        waypoint["children"] = json::array({child});
        points.push_back(waypoint);
    }
}

// A copy of the shipped content whose first timed Default level is lengthened to `enemies`
// enemies; returns its folder, or an empty string with `error` set.
std::string MakeContent(int enemies, std::string& error) {
    fs::path dir = fs::temp_directory_path() /
                   ("kestra-gameplay-bench-" + std::to_string(getpid()) + "-" + std::to_string(enemies));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // KESTRA_BENCH_CONTENT names another content folder to start from (a broken one, in a test).
    const char* from = std::getenv("KESTRA_BENCH_CONTENT");
    fs::copy(from && *from ? from : KESTRA_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    fs::path scene = dir / "content" / "scenes" / "GamePlay.json";
    json doc = json::parse(std::ifstream(scene));
    bool done = false;
    auto visit = [&](auto& self, json& o) -> void {
        if (done) return;
        if (o.value("name", "") == "Level 1" && o.contains("children") && !o["children"].empty() &&
            o["children"][0].value("name", "").starts_with("Waypoint")) {
            Lengthen(o, enemies);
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
        KitStartup::InitializeGame();
        Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    }
    Engine& engine() { return *engine_; }

    // Starts the level and runs until the ride holds at its first enemy; the bullet is fired then.
    // False when the level is not in play.
    bool Start() {
        if (!engine_->scenes().LoadSceneNow("GamePlay", nullptr, LevelRequest{"Default", 1, 0})) return false;
        controller_ = engine_->world().FindObjectOfType<Kestra_GameController>();
        if (!controller_) return false;
        // The level waits behind its objective; it is closed as the player's OK closes it.
        for (int i = 0; i < 600 && !controller_->WaitingForObjective(); ++i) engine_->Step(1.0 / 60);
        if (GameObject* panel = controller_->Game_Elements.ObjectivePanel.Get()) panel->SetActive(false);
        for (int i = 0; i < 240; ++i) engine_->Step(1.0 / 60);
        if (controller_->WaitingForObjective()) return false;
        auto* launcher = engine_->world().FindObjectOfType<LaunchProjectile>();
        if (!controller_ || !controller_->LevelInPlay() || !launcher) return false;
        // Fired into the sky and slowed so that it stays in flight for the whole run.
        GameObject* shot = Instantiate(launcher->projectile, launcher->transform()->position());
        auto* bullet = shot ? shot->GetComponent<Bullet>() : nullptr;
        if (!bullet) return false;
        bullet->target = launcher->transform()->position() + Vec3{0, 1000, 0};
        bullet->speed = 0.001f;
        bullet->HitTime = 1e9f;
        bullet_ = bullet;
        engine_->Step(1.0 / 60);
        return controller_->LevelInPlay();
    }
    bool InPlay() const { return controller_ && controller_->LevelInPlay(); }
    // The player's bullet fired at the start is still in flight.
    bool BulletInFlight() const {
        for (Bullet* b : engine_->world().FindObjectsOfType<Bullet>())
            if (b == bullet_) return true;
        return false;
    }
    int Waypoints() const { return controller_ ? controller_->Walker->WaypointCount() : 0; }

  private:
    std::unique_ptr<Engine> engine_;
    Kestra_GameController* controller_ = nullptr;
    Bullet* bullet_ = nullptr;
};

struct Fixture {
    std::string content;
    std::string data;
    std::string error;
    explicit Fixture(int enemies) {
        RegisterOnce();
        Log::SetStderr(false);
        content = MakeContent(enemies, error);
        data = (fs::path(content).parent_path() / "data").string();
    }
    ~Fixture() {
        if (!content.empty()) fs::remove_all(fs::path(content).parent_path());
    }
};

Fixture& Shared(int enemies) {
    static std::map<int, std::unique_ptr<Fixture>> fixtures;
    auto& f = fixtures[enemies];
    if (!f) f = std::make_unique<Fixture>(enemies);
    return *f;
}

int ActiveEnemies(Engine& engine) {
    return static_cast<int>(engine.world().FindGameObjectsWithTag("Enemy").size());
}

void BM_GamePlayFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Fixture& f = Shared(enemies);
    if (!bench::Require(state, f.error.empty(), f.error)) return;
    bench::LoggedErrors errors;
    GamePlayRun run(f.content, f.data);
    // The content's errors first: they say why a level came out short.
    const bool started = run.Start();
    if (!errors.RequireNone(state, "building the level") ||
        !bench::Require(state, started, "the level is not in play"))
        return;
    // What the figure claims, checked before it is taken.
    const int waypoints = std::max(kWaypoints, enemies + 4);
    if (!bench::Require(state, ActiveEnemies(run.engine()) == enemies,
                        "the level holds " + std::to_string(ActiveEnemies(run.engine())) + " enemies, not " +
                            std::to_string(enemies)) ||
        !bench::Require(state, run.Waypoints() == waypoints,
                        "the ride has " + std::to_string(run.Waypoints()) + " waypoints, not " +
                            std::to_string(waypoints)) ||
        !bench::Require(state, run.BulletInFlight(), "the player's bullet is not in flight"))
        return;
    int frames = 0;
    for (auto _ : state) {
        run.engine().Step(1.0 / 60);
        if (++frames == 600) {
            state.PauseTiming();
            if (!bench::Require(state, run.InPlay(), "the level left play")) return;
            if (!bench::Require(state, run.Start(), "the level is not in play")) return;
            frames = 0;
            state.ResumeTiming();
        }
    }
    if (!bench::Require(state, run.InPlay() && ActiveEnemies(run.engine()) == enemies && run.BulletInFlight(),
                        "the level did not stay in play with its enemies and the bullet") ||
        !errors.RequireNone(state, "the timed frames"))
        return;
    state.counters["waypoints"] = run.Waypoints();
    state.counters["enemies"] = ActiveEnemies(run.engine());
    state.counters["objects"] = static_cast<double>(run.engine().world().ObjectCount());
}
BENCHMARK(BM_GamePlayFrame)->Arg(8)->Arg(32)->Arg(128);

void BM_GamePlaySceneLoad(benchmark::State& state) {
    Fixture& f = Shared(8);
    if (!bench::Require(state, f.error.empty(), f.error)) return;
    bench::LoggedErrors errors;
    GamePlayRun run(f.content, f.data);
    int frames = 0;
    for (auto _ : state) {
        auto op = run.engine().scenes().LoadSceneAsync("GamePlay", LevelRequest{"Default", 1, 0});
        while (!op->isDone && !op->failed) {
            run.engine().Step(1.0 / 60);
            ++frames;
        }
        if (!bench::Require(state, !op->failed, "GamePlay did not load")) return;
    }
    if (!errors.RequireNone(state, "loading GamePlay")) return;
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GamePlaySceneLoad)->Unit(benchmark::kMillisecond);

}  // namespace

KESTRA_BENCH_MAIN();
