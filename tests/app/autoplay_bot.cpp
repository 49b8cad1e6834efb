// The autoplay bot against small screens and the combat demo: what it presses and what it leaves
// alone, how it walks the mode and level screens, and its aimed shots, which steer the cursor
// only through pointer motion.
#include <gmock/gmock.h>

#include <algorithm>

#include "app/bot/AutoplayBot.h"
#include "game/RegisterGameTypes.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/LaunchProjectile.h"
#include "kit/RegisterKitTypes.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "script_support.h"

namespace kestra::test {
namespace {

// A 160x60 button at (x, y) from the canvas centre, with a caption and optional children.
std::string ButtonJson(const std::string& name, int x, int y, bool interactable = true,
                       const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [160, 60]},
        {"type": "Image"}, {"type": "Button", "interactable": )" +
           (interactable ? "true" : "false") + R"(}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ")" +
           name + R"("}]})" + (children.empty() ? "" : "," + children) + "]}";
}

std::string Canvas(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" + children +
           "]}]}";
}

class AutoplayBotTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        RegisterKitTypes();
        RegisterGameTypes();
        GameManager& session = GameManager::Instance();
        session.GameStatus.clear();
        session.Objectives = 0;
        session.CurrentMode = "Default";
        session.CurrentLevel = 1;
    }

    // Every button's presses, in order, by object name.
    void ListenToButtons() {
        for (kestra::Button* b : engine->world().FindObjectsOfType<kestra::Button>(true)) {
            std::string name = b->gameObject()->name;
            b->onClick.AddListener([this, name] { presses.push_back(name); });
        }
    }
    // The names in the order they were first pressed.
    std::vector<std::string> FirstPresses() const {
        std::vector<std::string> out;
        for (const auto& p : presses)
            if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
        return out;
    }

    int RunBot(BotOptions options, double seconds = 90) {
        bot = std::make_unique<AutoplayBot>(options);
        CommandLine cmd;
        cmd.seconds = seconds;
        return RunHeadless(*engine, cmd, bot.get());
    }

    void TearDown() override {
        bot.reset();
        ScriptTest::TearDown();
    }

    std::unique_ptr<AutoplayBot> bot;
    std::vector<std::string> presses;
};

TEST_F(AutoplayBotTest, AcknowledgesPanelsAndLeavesEveryOtherButtonAlone) {
    LoadScene("Panels", Canvas(ButtonJson("Quit", -300, 0) + "," + ButtonJson("Reset Progress", 0, -200) +
                               "," + ButtonJson("Continue", 300, 0) + "," + ButtonJson("OK", 0, 200, false)));
    ListenToButtons();
    LogCapture log;
    // Nothing here is a level: the run ends for want of anything to do, and that is no success.
    EXPECT_EQ(RunBot({}), 1);
    EXPECT_THAT(FirstPresses(), ::testing::ElementsAre("Continue"));
    EXPECT_TRUE(log.Contains("autoplay: nothing to do on Panels"));
    EXPECT_TRUE(log.Contains("autoplay: 0 plays"));
}

TEST_F(AutoplayBotTest, PlaysOpenLevelsInOrderThenTheVideoOfTheFirstLockedOneThenGoesBack) {
    // The level buttons come in any scene order; "3" is locked and carries the watch-ad button.
    LoadScene("Levels", Canvas(ButtonJson("2", 0, 0) + "," + ButtonJson("Back", -500, 300) + "," +
                               ButtonJson("1", -200, 0) + "," +
                               ButtonJson("3", 200, 0, false, ButtonJson("Watch Ad", 0, 70)) + "," +
                               ButtonJson("4", 400, 0, false)));
    ListenToButtons();
    RunBot({}, 60);
    // A button that changes nothing is pressed a few times, then the next choice is taken.
    EXPECT_THAT(FirstPresses(), ::testing::ElementsAre("1", "2", "Watch Ad", "Back"));
}

TEST_F(AutoplayBotTest, ChoosesTheFirstOpenModeAndStopsWhenNoModeIsLeft) {
    std::string lockShown = R"({"name": "lock status", "components": [{"type": "RectTransform"}]})";
    std::string lockHidden =
        R"({"name": "lock status", "active": false, "components": [{"type": "RectTransform"}]})";
    LoadScene("Modes",
              Canvas(ButtonJson("Endless", 0, 100, false, lockShown) + "," +
                     ButtonJson("Default", 0, -100, true, lockHidden) + "," + ButtonJson("Play", 0, -300)));
    ListenToButtons();
    LogCapture log;
    RunBot({}, 60);
    EXPECT_THAT(FirstPresses(), ::testing::ElementsAre("Default"));
    EXPECT_TRUE(log.Contains("autoplay: every open mode has been played"));
}

TEST_F(AutoplayBotTest, GivesUpOnALevelThatGoesNowhere) {
    // An enemy that cannot be hit and never fires: every shot goes through it, nothing happens.
    ASSERT_TRUE(engine->scenes().LoadSceneNow("CombatDemo"));
    GameObject* enemy = engine->world().FindWithTag("Enemy");
    ASSERT_NE(enemy, nullptr);
    enemy->GetComponent<BoxCollider>()->SetEnabled(false);
    enemy->GetComponent<EnemyFire>()->DoNotfire = true;
    LogCapture log;
    BotOptions options;
    options.seed = 2;
    // Before the watchdog, the bot shot at it until the frame limit.
    EXPECT_EQ(RunBot(options, 600), 1);
    EXPECT_TRUE(log.Contains("went nowhere for 60 s; leaving it"));
    EXPECT_TRUE(log.Contains("autoplay: nothing leads out of a level that goes nowhere"));
    ASSERT_EQ(bot->results().size(), 1u);
    EXPECT_EQ(bot->results()[0].outcome, PlayOutcome::Unfinished);
    EXPECT_LT(engine->time().unscaledTime, 120);
}

struct AimCase {
    const char* name;
    float cursorSpeed;
    double aimError;
    double reaction;
    bool fells;
};

class AutoplayAimTest : public AutoplayBotTest, public ::testing::WithParamInterface<AimCase> {};

TEST_P(AutoplayAimTest, SteersTheCursorByPointerMotionOntoTheEnemy) {
    const AimCase& c = GetParam();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("CombatDemo"));
    // The bot learns how far the cursor follows the pointer by watching it, so any speed works.
    auto weapons = engine->world().FindObjectsOfType<LaunchProjectile>();
    ASSERT_EQ(weapons.size(), 1u);
    weapons[0]->cursorSpeed = c.cursorSpeed;
    LogCapture log;
    BotOptions options;
    options.aimError = c.aimError;
    options.reaction = c.reaction;
    options.seed = 21;
    int status = RunBot(options, 40);
    ASSERT_EQ(bot->results().size(), 1u);
    const PlayResult& play = bot->results()[0];
    EXPECT_GE(play.shots, 1);
    if (c.fells) {
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(log.Contains("Bullet killed Enemy"));
        EXPECT_EQ(play.outcome, PlayOutcome::Won);
        EXPECT_EQ(play.kills, 1);
        // The enemy stands still from the start; a slow reaction only delays the shot.
        EXPECT_GE(play.gameTime, c.reaction * 0.5);
    } else {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(play.outcome, PlayOutcome::Lost);
        EXPECT_EQ(play.kills, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(AutoplayBot, AutoplayAimTest,
                         ::testing::Values(AimCase{"SceneSpeed", 10, 0, 0, true},
                                           AimCase{"SlowCursor", 2.5f, 0, 0, true},
                                           AimCase{"FastCursor", 37, 0, 0, true},
                                           AimCase{"SmallErrorStillHits", 10, 8, 0, true},
                                           AimCase{"LateButInTime", 10, 0, 1.2, true},
                                           AimCase{"WideOfTheMark", 10, 300, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::test
