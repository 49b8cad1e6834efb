// The GamePlay scene as shipped: every level it holds sets up without a reported problem and is
// playable (a ride of five or more waypoints, enemies as waypoint content, tasks, the timer of a
// timed level, reward bands), and a first start plays the tutorial ride.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "game/combat/LaunchProjectile.h"
#include "game/encounters/RidePathFollower.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "kit/session/GunHandling.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/io/PreferenceStore.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/GameFixture.h"

namespace kestra::test {
namespace {

class GamePlayContent : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        InitializeSession();
    }
    Kestra_GameController* Play(const std::string& mode, int level) {
        GameManager::Instance().CurrentMode = mode;
        GameManager::Instance().CurrentLevel = level;
        EXPECT_TRUE(engine_->scenes().LoadSceneNow("GamePlay"));
        for (int i = 0; i < 3; ++i) engine_->Step(1.0 / 60);
        return FindObjectOfType<Kestra_GameController>();
    }
    // Every level of every mode the controller holds, as (mode, level).
    static std::vector<std::pair<std::string, int>> Levels(const Kestra_GameController& c) {
        std::vector<std::pair<std::string, int>> levels;
        for (const GameModesData& m : c.gameModes)
            for (size_t i = 0; i < m.levels.size(); ++i)
                levels.emplace_back(ToString(m.modeType), static_cast<int>(i) + 1);
        return levels;
    }
};

TEST_F(GamePlayContent, EveryLevelSetsUpAndIsPlayable) {
    Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    Kestra_GameController* first = Play("Default", 1);
    ASSERT_NE(first, nullptr);
    const std::vector<std::pair<std::string, int>> levels = Levels(*first);
    ASSERT_GE(first->gameModes.size(), 3u) << "a level of each mode";

    for (const auto& [mode, level] : levels) {
        SCOPED_TRACE(mode + " level " + std::to_string(level));
        LogCapture log;
        Kestra_GameController* c = Play(mode, level);
        ASSERT_NE(c, nullptr);
        for (const auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
        ASSERT_TRUE(c->LevelInPlay());
        const Level_Data& data = c->Levels[static_cast<size_t>(level - 1)];
        EXPECT_GE(GameManager::Instance().Objectives, 1);
        EXPECT_EQ(GameManager::Instance().Objectives, static_cast<int>(data.Objectives.size()));
        for (const Objectives_Info& o : data.Objectives) EXPECT_FALSE(o.Instruction.empty());
        EXPECT_TRUE(c->Game_Elements.Timer->activeSelf() == data.isTimeBased);
        EXPECT_TRUE(!data.GiveReward || !data.RewardLevels.empty());
        ASSERT_NE(data.Env.Get(), nullptr);
        EXPECT_TRUE(data.Env->activeInHierarchy());

        auto* ride = dynamic_cast<RidePathFollower*>(c->Walker.Get());
        ASSERT_NE(ride, nullptr) << "the ride holds at enemies and completes a task at its end";
        // The level waits behind its objective; its OK closes the panel and the ride starts.
        EXPECT_TRUE(c->WaitingForObjective());
        EXPECT_FALSE(ride->IsPlaying());
        ASSERT_NE(c->Game_Elements.ObjectivePanel.Get(), nullptr);
        c->Game_Elements.ObjectivePanel->SetActive(false);
        engine_->Step(1.0 / 60);
        EXPECT_FALSE(c->WaitingForObjective());
        EXPECT_TRUE(ride->IsPlaying());
        EXPECT_GE(ride->WaypointCount(), 5);
        int enemies = 0;
        for (int w = 0; w < ride->WaypointCount(); ++w) {
            Transform* waypoint = ride->GetWaypoint(w);
            if (waypoint->children().empty()) continue;
            GameObject* content = waypoint->children().front()->gameObject();
            if (!content->CompareTag("Enemy")) continue;
            EXPECT_NE(content->GetComponent<Collider>(), nullptr) << content->Path();
            EXPECT_NE(content->GetComponent("EnemyFire"), nullptr) << content->Path();
            ++enemies;
        }
        EXPECT_GE(enemies, 2);
    }
}

TEST_F(GamePlayContent, AFirstStartRidesTheTutorial) {
    LogCapture log;
    Kestra_GameController* c = Play("Default", 1);
    ASSERT_NE(c, nullptr);
    for (const auto& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    EXPECT_TRUE(c->TuturialUI->activeInHierarchy());
    EXPECT_TRUE(c->TuturialLevel->activeInHierarchy());
    EXPECT_FALSE(c->LevelInPlay());
    EXPECT_TRUE(c->Walker->IsPlaying());
    for (const GameModesData& m : c->gameModes) EXPECT_FALSE(m.modeObject->activeSelf());
}

// The four guns of the gun holder, in character order: the first (free) one handles as the
// launcher does without any handling (an instant, straight shot under a still cursor), and no
// two of them handle alike; each says so in a line of its own.
TEST_F(GamePlayContent, TheFourGunsHandleDifferentlyAndTheFirstAsEver) {
    Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    ASSERT_NE(Play("Default", 1), nullptr);
    auto* launcher = FindObjectOfType<LaunchProjectile>();
    ASSERT_NE(launcher, nullptr);
    ASSERT_TRUE(launcher->Gun.Get());
    std::vector<const GunHandling*> guns;
    for (Transform* child : launcher->Gun->transform().children())
        if (auto* h = child->gameObject()->GetComponent<GunHandling>()) guns.push_back(h);
    ASSERT_EQ(guns.size(), 4u) << "one per character";
    EXPECT_FLOAT_EQ(guns[0]->bulletSpeed, 0);
    EXPECT_FLOAT_EQ(guns[0]->spread, 0);
    EXPECT_FLOAT_EQ(guns[0]->sway, 0);
    EXPECT_FLOAT_EQ(guns[0]->roundScale, 1);
    std::set<std::tuple<float, float, float>> handlings;
    std::set<std::string> lines;
    for (const GunHandling* h : guns) {
        handlings.insert({h->bulletSpeed, h->spread, h->sway});
        lines.insert(h->Summary());
    }
    EXPECT_EQ(handlings.size(), 4u) << "each differs in bullet speed, spread or sway";
    EXPECT_EQ(lines.size(), 4u) << "and the panel's lines tell them apart";
    EXPECT_EQ(guns[0]->Summary(), "Instant bullets, steady aim");
}

// The dressing never stands in the line of fire: from the rider's eye at each stop, the first
// thing the aiming ray meets on its way to the enemy held there is that enemy (a prop with a
// collider between them would eat every shot, and the level could not be won).
TEST_F(GamePlayContent, NothingStandsBetweenAStopAndItsEnemy) {
    Prefs::SetInt(Kestra_GameController::kTutorialKey, 1);
    Kestra_GameController* first = Play("Default", 1);
    ASSERT_NE(first, nullptr);
    const std::vector<std::pair<std::string, int>> levels = Levels(*first);
    for (const auto& [mode, level] : levels) {
        SCOPED_TRACE(mode + " level " + std::to_string(level));
        Kestra_GameController* c = Play(mode, level);
        ASSERT_NE(c, nullptr);
        auto* ride = dynamic_cast<RidePathFollower*>(c->Walker.Get());
        auto* launcher = FindObjectOfType<LaunchProjectile>();
        ASSERT_NE(ride, nullptr);
        ASSERT_NE(launcher, nullptr);
        // The ride takes up its waypoints once the objective panel is closed.
        ASSERT_NE(c->Game_Elements.ObjectivePanel.Get(), nullptr);
        c->Game_Elements.ObjectivePanel->SetActive(false);
        engine_->Step(1.0 / 60);
        ASSERT_GE(ride->WaypointCount(), 5);
        Physics::SyncTransforms();
        for (int w = 0; w < ride->WaypointCount(); ++w) {
            Transform* waypoint = ride->GetWaypoint(w);
            if (waypoint->children().empty()) continue;
            GameObject* enemy = waypoint->children().front()->gameObject();
            if (!enemy->CompareTag("Enemy")) continue;
            auto* collider = enemy->GetComponent<Collider>();
            ASSERT_NE(collider, nullptr) << enemy->Path();
            const Vec3 eye = waypoint->position() + Vec3(0, 1.5f, 0);
            const Vec3 aim = enemy->transform().TransformPoint(collider->center);
            auto hit = Physics::Raycast(eye, aim - eye, (aim - eye).Length() + 1, ~launcher->IgnoreMe);
            ASSERT_TRUE(hit.has_value()) << enemy->Path() << " cannot be hit from its stop";
            EXPECT_EQ(hit->gameObject, enemy)
                << enemy->Path() << " is hidden behind " << hit->gameObject->Path();
        }
    }
}

}  // namespace
}  // namespace kestra::test
