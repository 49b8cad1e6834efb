// The level controller: set-up choices, the level check and objectives, the timer, time text,
// reward bands, the ad reward, opening the next level, navigation, and reports that come after
// the outcome has begun.
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/LevelRequest.h"
#include "platform/content/SceneManager.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"

// Level specs name only the fields a case changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Writes down each new fill amount of a bar, after every frame's updates and routines.
class FillProbe : public Component {
  public:
    // `out` is borrowed and written in LateUpdate, so it must outlive the probe or the scene the
    // probe lives in.
    void Watch(Ref<Image> bar, std::vector<float>* out) {
        bar_ = bar;
        out_ = out;
    }
    void LateUpdate() override {
        // The first reading is taken because the list is empty; after that, equal readings in a
        // row are skipped. Once the bar has gone with its scene, Get returns null and recording
        // stops.
        if (Image* b = bar_.Get(); b && (out_->empty() || out_->back() != b->fillAmount))
            out_->push_back(b->fillAmount);
    }

  private:
    Ref<Image> bar_;
    std::vector<float>* out_ = nullptr;
};

class GameControllerTest : public LevelFixture {
  protected:
    // The result of FindItem is dereferenced unchecked, so ask only for items the inventory
    // already lists.
    int Held(const std::string& item) { return Inventory().FindItem(item)->Amount; }
    // Keeps the log's order, so a comparison with the result checks which tiers paid and in what
    // sequence. rfind from position 0 is a prefix test: a line with the words further in does not
    // count.
    std::vector<std::string> RewardLines(const LogCapture& log) {
        std::vector<std::string> out;
        for (const auto& l : log.Lines())
            if (l.text.rfind("Reward # -> ", 0) == 0) out.push_back(l.text);
        return out;
    }
};

struct TimeCase {
    float levelTime;
    const char* text;
};
class ConvertTimeTable : public GameControllerTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ConvertTimeTable, WritesMinutesAndSecondsZeroPadded) {
    Build({{}});
    c->LevelTime = GetParam().levelTime;
    c->ConvertTime();
    EXPECT_EQ(c->time, GetParam().text);
}
// Fractions of a second are cut off, not rounded: 59.9 gives 00:59. Minutes are not folded into
// hours, so 6000 seconds are 100 minutes and take three digits.
INSTANTIATE_TEST_SUITE_P(Times, ConvertTimeTable,
                         ::testing::Values(TimeCase{75, "01:15"}, TimeCase{9, "00:09"},
                                           TimeCase{6000, "100:00"}, TimeCase{0, "00:00"},
                                           TimeCase{59.9f, "00:59"}));

TEST_F(GameControllerTest, ThreeObjectivesMoveTheFinishPointAndInstructionThenWin) {
    Build({{.objectives = 3}});
    // Reads the finish points as one row of flags, so a check also sees that the earlier point was
    // switched off and no later one came on too soon.
    auto active = [&] {
        std::vector<bool> out;
        for (GameObject* f : finishPoints) out.push_back(f->activeSelf());
        return out;
    };
    EXPECT_EQ(Session().Objectives, 3);
    EXPECT_THAT(active(), ElementsAre(true, false, false));
    EXPECT_EQ(instruction->text, "Task 1");
    Task();
    EXPECT_THAT(active(), ElementsAre(false, true, false));
    EXPECT_EQ(instruction->text, "Task 2");
    Task();
    EXPECT_THAT(active(), ElementsAre(false, false, true));
    EXPECT_EQ(instruction->text, "Task 3");
    EXPECT_FALSE(c->OutcomeStarted());
    Task();
    EXPECT_THAT(active(), ElementsAre(false, false, false));
    EXPECT_TRUE(c->OutcomeStarted());
    // The outcome begins inside the last Task call, but its panel appears some frames later.
    Steps(2);
    EXPECT_TRUE(c->Game_Elements.LevelComplete->activeSelf());
    EXPECT_FALSE(c->Game_Elements.LevelFailed->activeSelf());
}

TEST_F(GameControllerTest, ThirtySecondLevelTicksAtOnceTurnsRedAtFifteenAndIsLostAtZero) {
    Build({{.timed = true, .seconds = 30}});
    EXPECT_TRUE(c->Game_Elements.Timer->activeSelf());
    EXPECT_EQ(timerText->text, "00:29") << "the first tick comes at once";
    // Thirteen seconds at sixty frames each take the display from 29 to 16. The two extra frames
    // put the reading just past a tick, so the later whole-second steps do not land on its edge.
    Steps(60 * 13 + 2);
    EXPECT_EQ(timerText->text, "00:16");
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_NE(timerText->color, Color(1, 0, 0, 1));
    // One more tick reaches 15, where the countdown object and the red text come on together; at
    // 16 neither was on.
    Seconds(1);
    EXPECT_EQ(timerText->text, "00:15");
    EXPECT_TRUE(countdown->activeSelf());
    EXPECT_EQ(timerText->color, Color(1, 0, 0, 1));
    Seconds(14);
    EXPECT_EQ(timerText->text, "00:01");
    EXPECT_TRUE(Session().GameStatus.empty());
    // Capturing starts just before the last tick, so the interstitial check below looks at what
    // the loss itself logs.
    LogCapture log;
    Seconds(1);
    EXPECT_EQ(timerText->text, "00:00");
    EXPECT_EQ(Session().GameStatus, "Loose");
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0) << "a lost level freezes the game";
    EXPECT_FALSE(log.Contains("Game Play - Level")) << "no interstitial after a loss";
    Seconds(3);
    EXPECT_EQ(timerText->text, "00:00") << "the timer stopped";
}

TEST_F(GameControllerTest, APausedTimerFreezesCountAndDisplayAndNeverLoses) {
    Build({{.timed = true, .seconds = 12}});
    EXPECT_EQ(timerText->text, "00:11");
    c->TimerPaused = true;
    // Longer than the 11 seconds left, so a timer that still counted behind a frozen display would
    // have lost the level by now.
    Seconds(20);
    EXPECT_EQ(timerText->text, "00:11");
    EXPECT_EQ(c->LevelTime, 11);
    EXPECT_TRUE(Session().GameStatus.empty());
    c->TimerPaused = false;
    Seconds(1);
    EXPECT_EQ(timerText->text, "00:10");
}

TEST_F(GameControllerTest, AnUntimedLevelHidesTheTimerAndRunsNone) {
    Build({{.timed = false, .minutes = 1, .seconds = 30}});
    EXPECT_FALSE(c->Game_Elements.Timer->activeSelf());
    // The limit is still worked out as 1 * 60 + 30 = 90 though no timer runs, and it stays at 90
    // as time passes.
    EXPECT_EQ(c->LevelTime, 90);
    Seconds(3);
    EXPECT_EQ(c->LevelTime, 90);
    EXPECT_EQ(timerText->text, "");
}

// One playable level makes level 1 the last one, which is why Next is hidden. The limit is 60
// seconds and 10 are left at the win, so the panel shows 50 spent.
TEST_F(GameControllerTest, AWinShowsTheTimeSpentAndHidesNextOnTheLastLevel) {
    Build({{.timed = true, .minutes = 1, .seconds = 0}}, /*playable=*/1);
    c->TimerPaused = true;
    c->LevelTime = 10;
    LogCapture log;
    Task();
    Steps(2);
    EXPECT_EQ(spent->text, "00:50");
    EXPECT_FALSE(c->Game_Elements.NextButton->activeSelf());
    // Gives a delayed interstitial ample time to show up in the log before its absence is checked.
    // The same message is then expected from MainMenu, which proves that the text looked for is
    // the right one.
    Seconds(6);
    Steps(2);
    EXPECT_FALSE(log.Contains("Game Play - Level : 1")) << "no interstitial over the completion panel";
    c->MainMenu();
    EXPECT_TRUE(log.Contains("Game Play - Level : 1")) << "leaving the panel may show one";
}

struct RewardCase {
    const char* title;
    LevelShape level;
    float left;  // seconds left at the win (timed levels)
    std::vector<const char*> lines;
    int coins, gems, armor;  // LevelCoins, LevelGems, inventory Armor added
};
class RewardBands : public GameControllerTest, public ::testing::WithParamInterface<RewardCase> {};

// The percentage is time left over the level's limit, cut to a whole number, and each tier whose
// band includes it pays. Both ends of a band count: 66 falls within 66 to 66, and 100 within 100
// to 100.
TEST_P(RewardBands, PayEveryTierWhoseBandHoldsTheTruncatedPercentage) {
    const RewardCase& rc = GetParam();
    LevelShape shape = rc.level;
    shape.giveReward = true;
    Build({shape});
    // The inventory may hold items before the level starts, so it is compared by difference, while
    // LevelCoins and LevelGems are compared as totals for this play.
    const int coinsBefore = Held("Coins"), gemsBefore = Held("Gems"), armorBefore = Held("Armor");
    if (shape.timed) {
        // Stops the timer first so that the time left stays exactly as set until the win reads it.
        c->TimerPaused = true;
        c->LevelTime = rc.left;
    }
    LogCapture log;
    Task();
    EXPECT_THAT(RewardLines(log), ElementsAreArray(rc.lines));
    EXPECT_EQ(c->LevelCoins, rc.coins);
    EXPECT_EQ(c->LevelGems, rc.gems);
    EXPECT_EQ(Held("Coins") - coinsBefore, rc.coins);
    EXPECT_EQ(Held("Gems") - gemsBefore, rc.gems);
    EXPECT_EQ(Held("Armor") - armorBefore, rc.armor);
    // The win must also have written the save: the coin amount now held has to appear in the saved
    // text.
    EXPECT_THAT(ReadSave(), HasSubstr("\"Amount\": " + std::to_string(Held("Coins"))));
}
// Worked through: 45 of 60 seconds is 75, inside 51 to 100. 20 of 30 is 66.67, cut to 66, so the
// band from 67 misses and the one at 66 pays. 0 of 30 is 0, below a band that starts at 1. Levels
// without a timer or without a limit count as 100. The negative case uses the smallest int, whose
// negation does not fit in an int, and the gem tier after it must still pay.
INSTANTIATE_TEST_SUITE_P(
    Tiers, RewardBands,
    ::testing::Values(
        RewardCase{"SeventyFivePercentPaysTheUpperBand",
                   {.timed = true,
                    .minutes = 1,
                    .seconds = 0,
                    .tiers = {Tier(51, 100, Items::Coins, 50), Tier(1, 50, Items::Coins, 20)}},
                   45,
                   {"Reward # -> 50 Coins"},
                   50,
                   0,
                   0},
        RewardCase{"SixtySixPointSixSevenTruncatesToSixtySix",
                   {.timed = true,
                    .seconds = 30,
                    .tiers = {Tier(67, 100, Items::Coins, 10), Tier(66, 66, Items::Coins, 7)}},
                   20,
                   {"Reward # -> 7 Coins"},
                   7,
                   0,
                   0},
        RewardCase{"AnUntimedLevelCountsAsAHundred",
                   {.seconds = 30, .tiers = {Tier(1, 99, Items::Coins, 5), Tier(100, 100, Items::Gems, 2)}},
                   0,
                   {"Reward # -> 2 Gems"},
                   0,
                   2,
                   0},
        RewardCase{"TwoTiersPayTogetherInOrder",
                   {.seconds = 30, .tiers = {Tier(1, 100, Items::Coins, 50), Tier(1, 100, Items::Gems, 1)}},
                   0,
                   {"Reward # -> 50 Coins", "Reward # -> 1 Gems"},
                   50,
                   1,
                   0},
        RewardCase{"AnItemGoesToTheInventoryOnly",
                   {.seconds = 30, .tiers = {Tier(1, 100, Items::Armor, 3)}},
                   0,
                   {"Reward # -> 3 Armor"},
                   0,
                   0,
                   3},
        RewardCase{"ALevelWithoutAnyLimitCountsAsAHundred",
                   {.seconds = 0, .tiers = {Tier(100, 100, Items::Coins, 4)}},
                   0,
                   {"Reward # -> 4 Coins"},
                   4,
                   0,
                   0},
        RewardCase{"ANegativeBandPaysNothingAndTakesNothing",
                   {.seconds = 30,
                    .tiers = {Tier(1, 100, Items::Coins, std::numeric_limits<int>::min()),
                              Tier(1, 100, Items::Gems, 1)}},
                   0,
                   {"Reward # -> 1 Gems"},
                   0,
                   1,
                   0},
        RewardCase{"NoBandHoldsZeroPercent",
                   {.timed = true, .seconds = 30, .tiers = {Tier(1, 100, Items::Coins, 9)}},
                   0,
                   {},
                   0,
                   0,
                   0}),
    [](const auto& info) { return std::string(info.param.title); });

// A band's gems are paid the first time the level is won within it; its coins every time. A
// band not reached before still pays its gems once.
TEST_F(GameControllerTest, ABandsGemsArePaidOncePerLevelItsCoinsEveryWin) {
    // The order of the tiers matters below: 0 is coins, 1 the upper gem band and 2 the lower one,
    // and CalculateRewardAmount takes that index.
    Build({{.timed = true,
            .seconds = 30,
            .giveReward = true,
            .tiers = {Tier(1, 100, Items::Coins, 20), Tier(50, 100, Items::Gems, 2),
                      Tier(1, 49, Items::Gems, 1)}}});
    c->TimerPaused = true;
    c->LevelTime = 20;  // 66 %: the upper gem band
    const int gems = Held("Gems"), coins = Held("Coins");
    LogCapture log;
    Task();
    EXPECT_EQ(Held("Gems") - gems, 2);
    // The preference, keyed by mode and level, is a set of bits with one per tier index. Paying
    // gems from tier 1 sets bit 1, giving 0b010; the coin tier at index 0 leaves its bit clear
    // because coins may be paid again.
    EXPECT_EQ(Prefs::GetInt("LevelGems Default 1", 0), 0b010);
    // Won again in the same band: coins again, no gems.
    for (int i = 0; i < 3; ++i) c->CalculateRewardAmount(i);
    EXPECT_EQ(Held("Gems") - gems, 2);
    // 20 from the win plus 20 from the repeat, both counted from before the first win.
    EXPECT_EQ(Held("Coins") - coins, 40);
    EXPECT_TRUE(log.Contains("Gems of this time band were paid for this level before"));
    // Won slower, in the lower band, for the first time: its one gem.
    c->LevelTime = 5;
    // 5 of 30 seconds is 16 percent, which leaves the upper gem band and enters 1 to 49. That
    // band's bit is still clear, so its gem is paid and the total becomes 3.
    for (int i = 0; i < 3; ++i) c->CalculateRewardAmount(i);
    EXPECT_EQ(Held("Gems") - gems, 3);
    c->CalculateRewardAmount(2);
    EXPECT_EQ(Held("Gems") - gems, 3);
    // Bits 1 and 2 are now both set, so neither gem band can pay for this level again.
    EXPECT_EQ(Prefs::GetInt("LevelGems Default 1", 0), 0b110);
}

TEST_F(GameControllerTest, NoTiersOnARewardingLevelIsReportedAtSetUpAndAtTheWin) {
    // Starts before Build because the first message is logged during set-up. The two messages
    // differ in the capital R of Rewards, which is how the test tells the set-up report from the
    // one at the win.
    LogCapture log;
    Build({{.giveReward = true}});
    EXPECT_TRUE(log.Contains("No Rewards have been defined in the inspector !"));
    Task();
    EXPECT_TRUE(log.Contains("No rewards have been defined in the inspector !"));
    EXPECT_EQ(c->LevelCoins, 0);
}

struct AdCase {
    const char* title;
    RewardTypes adType;
    int coins, gems;  // LevelCoins, LevelGems after the ad reward
    int coinsAdded;   // to the inventory, win and ad reward together
};
class AdReward : public GameControllerTest, public ::testing::WithParamInterface<AdCase> {};

// The win pays 50 coins first. With Coins as the ad currency the last coin tier is paid again,
// making 100; with Gems no gem tier has paid, so the ad adds nothing and the coins stay at 50.
TEST_P(AdReward, PaysTheAdCurrencysLastTierOnceMore) {
    Build({{.giveReward = true, .tiers = {Tier(1, 100, Items::Coins, 50)}}});
    c->levelCompleteUI.adRewardType = GetParam().adType;
    const int before = Held("Coins"), gemsBefore = Held("Gems");
    Task();
    c->_2XReward();
    EXPECT_EQ(c->LevelCoins, GetParam().coins);
    EXPECT_EQ(c->LevelGems, GetParam().gems);
    EXPECT_EQ(Held("Coins") - before, GetParam().coinsAdded);
    EXPECT_EQ(Held("Gems"), gemsBefore);
    // The coin text must follow the new total and not keep the amount shown for the win.
    EXPECT_EQ(coins->text, std::to_string(GetParam().coins));
}
INSTANTIATE_TEST_SUITE_P(Currencies, AdReward,
                         ::testing::Values(AdCase{"Coins", RewardTypes::Coins, 100, 0, 100},
                                           AdCase{"GemsWithNonePaid", RewardTypes::Gems, 50, 0, 50}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(GameControllerTest, TheAdRewardPaysOnEveryCall) {
    Build({{.giveReward = true, .tiers = {Tier(1, 100, Items::Coins, 50)}}});
    Task();
    c->_2XReward();
    c->_2XReward();
    // 50 for the win and 50 for each call. The call adds the tier's amount again; doubling the
    // running total would give 200.
    EXPECT_EQ(c->LevelCoins, 150);
}

struct UnlockCase {
    const char* title;
    int unlocked, level, playable;
    int after;
};
class OpeningTheNextLevel : public GameControllerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(OpeningTheNextLevel, HappensOnlyFromTheHighestOpenLevelBelowTheLast) {
    const UnlockCase& u = GetParam();
    Modes().UpdateUnlockLevels("Default", u.unlocked);  // and saved
    // Must be set before Build, since the controller takes its level from the session when it is
    // set up.
    Session().CurrentLevel = u.level;
    Build(std::vector<LevelShape>(static_cast<size_t>(u.playable)), u.playable);
    Task();
    EXPECT_EQ(Modes().GetMode_Data("Default")->unlockedLevels, u.after);
    // Reads the saved progress back over the values in memory, so a level opened but not saved
    // would show up as the old count.
    Kestra_SaveLoad::LoadProgress();
    EXPECT_EQ(Modes().GetMode_Data("Default")->unlockedLevels, u.after) << "saved";
}
// Winning level 2 with 2 open out of 5 opens the third. Winning level 1 with 3 open is a replay
// and opens nothing. Level 5 of 5 has no level after it, so the count stays at 5.
INSTANTIATE_TEST_SUITE_P(Levels, OpeningTheNextLevel,
                         ::testing::Values(UnlockCase{"HighestOpens", 2, 2, 5, 3},
                                           UnlockCase{"LowerOpensNothing", 3, 1, 5, 3},
                                           UnlockCase{"TheLastOpensNothing", 5, 5, 5, 5}),
                         [](const auto& info) { return std::string(info.param.title); });

// The play starts on level 2 of 2, so the first press must do nothing. Setting currentLevel to 1
// then gets past the last-level check while the session still says 2.
TEST_F(GameControllerTest, NextLevelCarriesTheNextLevelExceptOnTheLast) {
    Session().CurrentLevel = 2;
    Prefs::SetInt(Kestra_GameController::kPlayerKey, 1);
    Build({{}, {}}, 2);
    c->NextLevel();
    EXPECT_FALSE(c->Game_Elements.LoadingScreen->activeSelf());
    c->currentLevel = 1;
    c->NextLevel();
    EXPECT_TRUE(c->Game_Elements.LoadingScreen->activeSelf());
    EXPECT_EQ(Session().CurrentLevel, 2);  // the session follows the load, not the press
    // Three seconds of loading wait, then ten frames for the scene to load and become active.
    Steps(3 * 60 + 10);
    ASSERT_EQ(engine_->scenes().activeSceneName(), "GamePlay");
    ASSERT_NE(ActiveLevelRequest(), nullptr);
    // Level 3 is one past the session's 2, not one past the controller's currentLevel of 1. The
    // last number is the player stored under kPlayerKey above.
    EXPECT_EQ(*ActiveLevelRequest(), (LevelRequest{"Default", 3, 1}));
    EXPECT_EQ(Session().CurrentLevel, 3);
}

// The gameplay scene sets up the request it was loaded with; a scenario's request replaces it
// for the scene in play, and a retry plays that one.
TEST_F(GameControllerTest, TheLoadsRequestIsSetUpAndARetryCarriesTheOneInPlay) {
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("GamePlay", nullptr, LevelRequest{"Default", 2, 0}));
    EXPECT_EQ(Session().CurrentLevel, 2);  // recorded before the scene's objects read it
    // The request is recorded during the load, but the controller needs a frame to set its level
    // up from it.
    Steps(1);
    auto* first = engine_->world().FindObjectOfType<Kestra_GameController>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->currentMode, "Default");
    EXPECT_EQ(first->currentLevel, 2);

    // Replacing the request updates the session at once, without a reload. The controller in play
    // was set up for Default level 2, so a retry that asks for Endless level 1 shows that it
    // follows the active request and not the controller's own fields.
    SetActiveLevelRequest(LevelRequest{"Endless", 1, 0});
    EXPECT_EQ(Session().CurrentMode, "Endless");
    EXPECT_EQ(Session().CurrentLevel, 1);
    first->RetryLevel();
    Steps(3 * 60 + 10);
    ASSERT_NE(ActiveLevelRequest(), nullptr);
    EXPECT_EQ(*ActiveLevelRequest(), (LevelRequest{"Endless", 1, 0}));
    Steps(1);
    auto* next = engine_->world().FindObjectOfType<Kestra_GameController>();
    ASSERT_NE(next, nullptr);
    // Makes sure the fields checked below belong to the reloaded scene's controller and not to the
    // one that asked for the retry.
    ASSERT_NE(next, first);
    EXPECT_EQ(next->currentMode, "Endless");
    EXPECT_EQ(next->currentLevel, 1);
    EXPECT_TRUE(next->LevelInPlay());
}

struct LateCase {
    const char* title;
    bool won;         // the outcome that began: a win, else a loss
    bool lateIsTask;  // the report that comes after it: a completed task, else a loss
};
class ReportsAfterTheOutcome : public GameControllerTest, public ::testing::WithParamInterface<LateCase> {};

// Once the win or loss has begun, a later report changes nothing at all: not the open
// objective count, not the status, not the payout, not the panel.
TEST_P(ReportsAfterTheOutcome, ChangeNothing) {
    // Two objectives, so the late report of two tasks would be enough to win a lost level, or to
    // pay a won one again, if it were counted.
    Build({{.objectives = 2, .giveReward = true, .tiers = {Tier(1, 100, Items::Coins, 50)}}});
    if (GetParam().won) {
        Task();
        Task();
    } else {
        Lose();
    }
    const int open = Session().Objectives;
    const std::string status = Session().GameStatus;
    // Opened after the outcome, so the payout of a first win is not in it and a reward line found
    // here must come from the late report.
    LogCapture log;
    if (GetParam().lateIsTask) {
        Task();
        Task();
    } else {
        // Uses another reason index than the first loss, so the late report is not a plain repeat
        // of it.
        Lose(1);
    }
    EXPECT_EQ(Session().Objectives, open);
    EXPECT_EQ(Session().GameStatus, status);
    EXPECT_TRUE(RewardLines(log).empty());
    Steps(2);
    EXPECT_EQ(c->Game_Elements.LevelComplete->activeSelf(), GetParam().won);
    EXPECT_EQ(c->Game_Elements.LevelFailed->activeSelf(), !GetParam().won);
    EXPECT_EQ(c->LevelCoins, GetParam().won ? 50 : 0);
}
INSTANTIATE_TEST_SUITE_P(Late, ReportsAfterTheOutcome,
                         ::testing::Values(LateCase{"TaskAfterWin", true, true},
                                           LateCase{"LossAfterWin", true, false},
                                           LateCase{"TaskAfterLoss", false, true},
                                           LateCase{"LossAfterLoss", false, false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(GameControllerTest, ReviveBringsALostLevelBackInPlayOncePerPlay) {
    Build({{.objectives = 1, .giveReward = true, .tiers = {Tier(1, 100, Items::Coins, 50)}}});
    c->ReasonBased = true;
    // A single reason at index 0, which the plain Lose() picks.
    c->States = {GameOver{{}, "Shot"}};
    Lose();
    Task();  // after the loss: changes nothing
    EXPECT_EQ(Session().Objectives, 1);
    Steps(2);
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(reasonText->text, "Shot");
    EXPECT_EQ(c->LevelCoins, 0);
    EXPECT_EQ(Time::timeScale(), 0) << "the failure panel holds the game";
    // Undoes the whole loss: the status is cleared, time runs again, and the panel and the reason
    // are hidden. The Revived mark stays, and it is what refuses the second revive below.
    c->Revive();
    EXPECT_TRUE(c->Revived());
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(Session().GameStatus.empty());
    EXPECT_FALSE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_FALSE(c->Game_Elements.ReasonObject->activeSelf());
    Lose();
    Steps(2);
    // From here the level is lost a second time. The refused revive must leave the status, the
    // panel and the frozen time as this loss set them.
    LogCapture log;
    c->Revive();
    EXPECT_TRUE(log.Contains("Revive: this play was revived once already"));
    EXPECT_EQ(Session().GameStatus, "Loose");
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
}

// A revive that comes before the failure panel (during the loss's delay) ends the loss sequence:
// the panel never shows and the game is not frozen afterwards.
TEST_F(GameControllerTest, AReviveBeforeTheFailurePanelEndsTheLossSequence) {
    Build({{.objectives = 1}});
    c->GameLooseDelay = 1;
    Lose();
    // Ten frames are a sixth of a second, well inside the one-second delay, so the revive lands
    // between the loss and its panel.
    Steps(10);
    c->Revive();
    // Runs well past the delay, so a loss sequence that had survived the revive would by now have
    // shown the panel and stopped time.
    Seconds(3);
    EXPECT_FALSE(c->Game_Elements.LevelFailed->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1);
    Task();
    EXPECT_TRUE(c->OutcomeStarted()) << "and the level can still be won";
}

// Covers both states that are not a loss: a level still in play and one already won. After the win
// the refusal must also leave the outcome standing.
TEST_F(GameControllerTest, ReviveIsRefusedForALevelThatIsNotLost) {
    Build({{.objectives = 2}});
    LogCapture log;
    c->Revive();
    EXPECT_TRUE(log.Contains("Revive: the level is not lost; nothing to revive"));
    EXPECT_FALSE(c->Revived());
    Task();
    Task();
    c->Revive();  // after a win
    EXPECT_FALSE(c->Revived());
    EXPECT_TRUE(c->OutcomeStarted());
}

// Out of time, a revive gives the level's ReviveSeconds back and runs the timer again, so the
// level can still be won, or lost again when that time runs out too.
TEST_F(GameControllerTest, ReviveAfterATimeoutGivesTimeBackAndTheLevelCanEndAgain) {
    Build({{.timed = true, .seconds = 10}});
    // Changed after Build, so the value has to be read when the revive happens and not copied at
    // set-up.
    c->Levels[0].ReviveSeconds = 5;
    c->ReasonBased = true;
    // The timer's loss uses index 1. Swapping these two entries would show the wrong reason for a
    // timeout.
    c->States = {GameOver{{}, "You were shot"}, GameOver{{}, "Time is up"}};
    Seconds(10);
    EXPECT_EQ(Session().GameStatus, "Loose");
    EXPECT_EQ(reasonText->text, "Time is up") << "the timer reports its own reason";
    Steps(2);
    c->Revive();
    EXPECT_EQ(c->LevelTime, 5);
    // Unlike the start of a level, a revive shows its full time before the first tick, so two
    // seconds later the text reads 3 and after three more the time is up.
    EXPECT_EQ(timerText->text, "00:05");
    Seconds(2);
    EXPECT_EQ(timerText->text, "00:03") << "the timer runs again";
    Seconds(3);
    EXPECT_EQ(Session().GameStatus, "Loose") << "and the level is lost when it runs out again";
    Steps(2);
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
}

// With nearly 60 of 60 seconds left, a normal win would fall in 51 to 100 and pay 50 coins. After
// a revive the win counts within the lowest band instead, so the tier from 1 to 50 pays 20, and
// the gem tier from 1 to 100, which covers that range too, still pays.
TEST_F(GameControllerTest, ARevivedWinPaysAtMostTheLowestBand) {
    Build({{.objectives = 1,
            .timed = true,
            .minutes = 1,
            .seconds = 0,
            .giveReward = true,
            .tiers = {Tier(51, 100, Items::Coins, 50), Tier(1, 50, Items::Coins, 20),
                      Tier(1, 100, Items::Gems, 1)}}});
    Lose();
    Steps(2);
    c->Revive();
    LogCapture log;
    Task();  // with nearly all of the minute left
    EXPECT_THAT(RewardLines(log), ElementsAre("Reward # -> 20 Coins", "Reward # -> 1 Gems"));
}

TEST_F(GameControllerTest, NoDoubleRewardOfferWhenThereIsNothingToDouble) {
    for (bool pays : {true, false}) {
        SCOPED_TRACE(pays ? "pays coins" : "pays nothing");
        // A band from 101 to 100 holds no percentage, so the win pays nothing although the level
        // has a tier and gives rewards.
        Build({{.giveReward = true, .tiers = {Tier(pays ? 1 : 101, 100, Items::Coins, 50)}}});
        GameObject* offer = Panel("Double Reward");
        c->levelCompleteUI.doubleRewardButton = offer;
        Task();
        Steps(2);
        EXPECT_TRUE(c->Game_Elements.LevelComplete->activeSelf());
        EXPECT_EQ(offer->activeSelf(), pays);
        // Removes this round's controller at once, so that it does not run beside the one the next
        // round builds.
        world().DestroyImmediate(c->gameObject());
    }
}

TEST_F(GameControllerTest, AnUnknownLossReasonIsReportedAndShowsNoReason) {
    Build({{}});
    c->ReasonBased = true;
    LogCapture log;
    // The loss itself goes through; what is reported is the reason index with no entry behind it.
    Lose(3);
    EXPECT_TRUE(log.Contains("Game over reason for index 3 does not exist !"));
    // Accepts either outcome that shows the player no reason: the object hidden, or shown with
    // empty text.
    EXPECT_FALSE(c->Game_Elements.ReasonObject->activeSelf() && reasonText->text.size());
}

TEST_F(GameControllerTest, ALevelTheSceneDoesNotHoldIsReportedAndLeaves) {
    // The scene is built with two levels, so the session asks for one beyond the end.
    Session().CurrentLevel = 3;
    LogCapture log;
    Build({{}, {}});
    // One error line has to name both the level and the mode; two lines with one of them each
    // would not pass.
    bool named = false;
    for (const auto& l : log.Lines())
        named = named || (l.level == LogLevel::Error && l.text.find("level 3") != std::string::npos &&
                          l.text.find("Default") != std::string::npos);
    EXPECT_TRUE(named);
    EXPECT_FALSE(c->LevelInPlay());
    EXPECT_TRUE(c->Game_Elements.LoadingScreen->activeSelf()) << "on its way back";
    Task();  // a report with no level set up
    EXPECT_FALSE(c->OutcomeStarted());
}

TEST_F(GameControllerTest, AModeTheSceneDoesNotHoldIsReportedAndLeaves) {
    Session().CurrentMode = "Endless";
    LogCapture log;
    Build({{}});
    // The general message and the name of the mode are looked up separately, so they may stand in
    // different log lines.
    EXPECT_TRUE(log.Contains("Current mode doesnt have any data in gameplay scene"));
    EXPECT_TRUE(log.Contains("mode 'Endless'"));
    EXPECT_FALSE(c->LevelInPlay());
    Session().CurrentMode = "Default";
}

TEST_F(GameControllerTest, EmptyInstructionsAndNoObjectivesAreReported) {
    LogCapture log;
    Build({{.objectives = 0}});
    EXPECT_TRUE(log.Contains("No Objectives have been defined in the inspector !"));
    EXPECT_EQ(Session().Objectives, 0);
}

struct GunCase {
    int player;
    std::vector<bool> active;  // children 0..3; child 3 is authored inactive and left alone
};
class GunModels : public GameControllerTest, public ::testing::WithParamInterface<GunCase> {};

// Switches on the child whose index equals the stored player and switches off the others among the
// first three. The last child must keep whatever state it was given.
TEST_P(GunModels, FollowThePlayerKeyAndLeaveTheLastChild) {
    GameObject* holder = world().CreateObject("Guns");
    for (int i = 0; i < 4; ++i) world().CreateObject("Gun " + std::to_string(i), &holder->transform());
    holder->transform().children()[3]->gameObject()->SetActive(false);
    Prefs::SetInt(Kestra_GameController::kPlayerKey, GetParam().player);
    // The holder is given before the first frame, as the scene would configure it.
    GameObject* host = world().CreateObject("Host");
    // Kept inactive while the controller is added and configured, so that its start-up finds
    // GunHolder already set. Adding it to an active object could run that step before the holder
    // is there.
    host->SetActive(false);
    auto* ctl = host->AddComponent<Kestra_GameController>();
    ctl->GunHolder = &holder->transform();
    ctl->gameModes.push_back({});
    host->SetActive(true);
    Steps(1);
    std::vector<bool> seen;
    for (Transform* t : holder->transform().children()) seen.push_back(t->gameObject()->activeSelf());
    EXPECT_THAT(seen, ElementsAreArray(GetParam().active));
}
// Player 3 is the telling case. Its index matches the last child, which was made inactive, so the
// first three go off and the last must not come on.
INSTANTIATE_TEST_SUITE_P(Player, GunModels,
                         ::testing::Values(GunCase{0, {true, false, false, false}},
                                           GunCase{2, {false, false, true, false}},
                                           GunCase{3, {false, false, false, false}}));

TEST_F(GameControllerTest, TheLoadingScreenWaitsThreeRealSecondsThenFillsCountingNinetyPercentAsFull) {
    Build({{}});
    c->PreviousScene = Scenes::MainMenu;
    Time::SetTimeScale(0);  // the wait runs while the game is frozen
    c->MainMenu();
    EXPECT_TRUE(c->Game_Elements.LoadingScreen->activeSelf());
    fillBar->SetFillAmount(0);
    // The bar goes away with its scene during the load, so later reads go through a Ref that turns
    // null and not through the plain pointer.
    Ref<Image> bar = fillBar;
    // 177 frames are 2.95 seconds, just short of the wait's end, so the bar must not have moved
    // yet.
    Steps(60 * 3 - 3);
    EXPECT_EQ(fillBar->fillAmount, 0) << "three seconds of real time first";
    std::vector<float> fills;
    // Read after the frame's routines, before the end of the frame activates the new scene.
    world().CreateObject("Probe")->AddComponent<FillProbe>()->Watch(bar, &fills);
    // Stops as soon as the bar has gone with the old scene. Twenty frames is the upper limit, so a
    // load that never finishes fails the scene check instead of hanging the test.
    for (int i = 0; i < 20 && bar.Get(); ++i) Steps(1);
    EXPECT_EQ(engine_->scenes().activeSceneName(), "MainMenu");
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back(), 1.0f) << "progress 0.9 shows as full";
    // Progress is shown as a share of 0.9, so 0.45 would show as half. Once loading reaches 0.9
    // the bar must jump to exactly full, and a bar showing the raw progress would stop at 0.9 and
    // fail.
    for (float f : fills) EXPECT_TRUE(f == 1.0f || f < 0.9f) << f;
}

}  // namespace
}  // namespace kestra::test
