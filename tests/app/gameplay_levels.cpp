// Every level of every mode of the gameplay scene, as the content authors it: each one is a ride
// of 5 to 12 waypoints with 2 to 8 gunmen and paying reward bands, and each one is won by a
// player with a steady hand who fires at each gunman a moment after the ride stops for it. The
// shot goes through the real weapon: the cursor on the gunman, the button pressed and released.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "app/GameLoop.h"
#include "game/RegisterGameTypes.h"
#include "game/combat/LaunchProjectile.h"
#include "game/encounters/CameraInputDemo.h"
#include "game/encounters/RidePathFollower.h"
#include "kit/RegisterKitTypes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/LevelRequest.h"
#include "kit/startup/KitStartup.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiQuery.h"

namespace kestra::test {
namespace {

constexpr double kReaction = 0.7;  // seconds from the ride's stop to the shot: well inside 2.2 s

// Fires at the gunman that holds the ride, once it has held it for kReaction seconds.
class SteadyHand : public FrameDriver {
  public:
    void BeforeFrame(Engine& engine) override {
        InputState& input = engine.Service<InputState>();
        if (releaseNext_) {
            input.QueueButton(0, false);
            releaseNext_ = false;
            return;
        }
        // The objective's OK first: the level waits behind it.
        auto* controller = engine.world().FindObjectOfType<Kestra_GameController>();
        if (controller && controller->WaitingForObjective()) {
            GameObject* ok = engine.world().Find("Objective Panel/OK");
            std::optional<UiRect> rect = ok && ok->activeInHierarchy() ? ui::ScreenRect(ok) : std::nullopt;
            if (rect) {
                input.QueuePointerPosition(rect->center());
                input.QueueButton(0, true);
                releaseNext_ = true;
            }
            return;
        }
        auto* ride = engine.world().FindObjectOfType<CameraInputDemo>();
        auto* weapon = engine.world().FindObjectOfType<LaunchProjectile>();
        Camera* camera = Camera::main();
        if (!ride || !weapon || !camera || !weapon->cursor.Get()) return;
        Transform* held = ride->heldEnemy();
        double now = engine.time().unscaledTime;
        if (!held || held->gameObject()->tag != "Enemy") {
            heldSince_ = -1;
            return;
        }
        if (held != heldLast_) {
            heldLast_ = held;
            heldSince_ = now;
        }
        if (heldSince_ < 0) heldSince_ = now;
        if (now - heldSince_ < kReaction || now - lastShot_ < 0.5) return;
        // The cursor on the gunman's chest, then a press and a release.
        Vec3 chest = camera->WorldToScreenPoint(held->position() + Vec3{0, 0.3f, 0});
        weapon->cursor.Get()->SetPosition({chest.x, chest.y, 0});
        input.QueuePointerPosition({chest.x, chest.y});
        input.QueueButton(0, true);
        releaseNext_ = true;
        lastShot_ = now;
        ++shots;
    }
    bool Finished() const override { return false; }
    int ExitCode() const override { return 0; }

    int shots = 0;

  private:
    Transform* heldLast_ = nullptr;
    double heldSince_ = -1;
    double lastShot_ = -10;
    bool releaseNext_ = false;
};

class GameplayLevelsTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        RegisterPlatformTypes();
        RegisterKitTypes();
        RegisterGameTypes();
        static int counter = 0;
        dir_ = (std::filesystem::temp_directory_path() /
                ("kestra-levels-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // A fresh engine and data folder with the session on this level and the tutorial done, then
    // the gameplay scene, whose first frame sets the level up.
    Kestra_GameController* Load(const std::string& mode, int level) {
        engine.reset();
        std::filesystem::remove_all(dir_);
        EngineOptions options;
        options.contentDir = KESTRA_CONTENT_DIR;
        options.dataDir = dir_;
        options.headless = true;
        engine = std::make_unique<Engine>(options);
        engine->prefs().SetInt("Tutorial", 1);
        KitStartup::InitializeGame();
        std::vector<std::string> errors;
        EXPECT_TRUE(engine->scenes().LoadSceneNow("GamePlay", &errors, LevelRequest{mode, level, 0}));
        EXPECT_TRUE(errors.empty()) << errors.front();
        return engine->world().FindObjectOfType<Kestra_GameController>();
    }
    void Run(FrameDriver* driver, double seconds) {
        CommandLine cmd;
        cmd.seconds = seconds;
        RunHeadless(*engine, cmd, driver);
    }

    std::unique_ptr<Engine> engine;

  private:
    std::string dir_;
};

TEST_P(GameplayLevelsTest, EveryLevelIsARideWithGunmenAndIsWonWithASteadyHand) {
    const std::string mode = GetParam();
    Kestra_GameController* controller = Load(mode, 1);
    ASSERT_TRUE(controller);
    size_t count = 0;
    for (const auto& m : controller->gameModes)
        if (ToString(m.modeType) == mode) count = m.levels.size();
    ASSERT_GE(count, 2u) << mode;
    // The mode manager lists the modes in the scene's order and knows as many levels of each.
    Run(nullptr, 0.05);
    auto* modes = Kestra_ModeManager::Instance();
    ASSERT_TRUE(modes);
    ASSERT_EQ(modes->gameModes.size(), controller->gameModes.size());
    for (size_t i = 0; i < modes->gameModes.size(); ++i) {
        EXPECT_EQ(modes->gameModes[i].modeType, controller->gameModes[i].modeType) << i;
        EXPECT_EQ(static_cast<size_t>(modes->gameModes[i].totalLevels),
                  controller->gameModes[i].levels.size())
            << ToString(modes->gameModes[i].modeType);
    }

    for (int n = 1; n <= static_cast<int>(count); ++n) {
        SCOPED_TRACE(mode + " level " + std::to_string(n));
        controller = Load(mode, n);
        ASSERT_TRUE(controller);
        Run(nullptr, 0.05);  // the set-up frame
        ASSERT_EQ(controller->currentMode, mode);
        ASSERT_EQ(controller->Levels.size(), count);
        const Level_Data* level = &controller->Levels[static_cast<size_t>(n - 1)];

        // The ride: its waypoints, and the gunmen that stand at them.
        GameObject* path = level->LevelObject.Get();
        ASSERT_TRUE(path);
        ASSERT_TRUE(path->activeInHierarchy());
        ASSERT_TRUE(level->Env.Get() && level->Env.Get()->activeInHierarchy());
        const auto& waypoints = path->transform().children();
        EXPECT_GE(waypoints.size(), 5u);
        EXPECT_LE(waypoints.size(), 12u);
        int gunmen = 0;
        for (Transform* w : waypoints)
            if (!w->children().empty() && w->children().front()->gameObject()->tag == "Enemy") ++gunmen;
        EXPECT_GE(gunmen, 2);
        EXPECT_LE(gunmen, 8);

        // Objectives and rewards that can pay.
        EXPECT_FALSE(level->Objectives.empty());
        EXPECT_TRUE(level->GiveReward);
        EXPECT_FALSE(level->RewardLevels.empty());
        const int limit = level->Minutes * 60 + level->Seconds;
        if (level->isTimeBased) {
            EXPECT_GE(limit, 10);
        }

        // A timed level leaves room for the whole ride and, for each gunman, a second to shoot it
        // and the 1.5 s before the ride goes on after the kill: a quick player always makes it,
        // a slow one may not.
        auto* follower = engine->world().FindObjectOfType<RidePathFollower>();
        ASSERT_TRUE(follower);
        const double rideSeconds = follower->PathLength() / level->MoveSpeed;
        if (level->isTimeBased) {
            EXPECT_GE(limit - 1, rideSeconds + gunmen * (1 + 1.5)) << "limit " << limit;
        }

        auto* inventory = Kestra_InventoryManager::Instance();
        ASSERT_TRUE(inventory);
        const int before = inventory->Coins() + inventory->Gems();
        SteadyHand hand;
        Run(&hand, (level->isTimeBased ? limit : 60) + 20.0);
        EXPECT_NE(GameManager::Instance().GameStatus, GameManager::kLoose);
        EXPECT_EQ(GameManager::Instance().Objectives, 0);
        ASSERT_TRUE(controller->Game_Elements.LevelComplete.Get());
        EXPECT_TRUE(controller->Game_Elements.LevelComplete.Get()->activeInHierarchy());
        EXPECT_EQ(hand.shots, gunmen);  // one shot each: none missed
        EXPECT_GT(inventory->Coins() + inventory->Gems(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, GameplayLevelsTest, ::testing::Values("Default", "Endless", "Simulator"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace kestra::test
