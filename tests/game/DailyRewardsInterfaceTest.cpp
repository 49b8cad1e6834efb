/*
 * Drives the demo scene's reward panel through a running engine and checks what a player would see
 * and be paid. A test first writes the stored claim time and day index, then loads the scene, then
 * runs frames until the manager's periodic check announces the reward and the panel switches its
 * controls. Two times are at work: SetNow moves the calendar clock that decides when a reward is
 * due, while Run advances the frames in which checks and redraws happen. A claim goes from a
 * button through the manager into the inventory and moves the day index on.
 */
#include "DailyRewardsFixture.h"
#include "game/dailyrewards/DailyRewardsInterface.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace kestra::test {
namespace {

// The demo scene's panel over the built-in seven-day table.
class Panel : public DailyRewardsFixture {
  protected:
    DailyRewardsInterface& Load() {
        std::vector<std::string> errors;
        EXPECT_TRUE(engine_->scenes().LoadSceneNow("DailyRewardsDemo", &errors));
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        Run(0.05);  // first frame: the panel is built
        auto* panel = engine_->world().FindObjectOfType<DailyRewardsInterface>();
        // EXPECT is used because the ASSERT macros work only in functions that return void.
        EXPECT_NE(panel, nullptr);
        return *panel;
    }
    // 33 hours before the fixture's starting time of 21:00 on 10 March, which is more than the
    // 20-hour wait. The tests call it before Load so that the manager finds the stored time when
    // it starts.
    void MakeDue() { Store().SetString(DailyRewardsManager::kClaimTimeKey, "2026-03-09 12:00:00"); }
    // The message label's parent.
    GameObject* Popup() {
        auto* panel = engine_->world().FindObjectOfType<DailyRewardsInterface>();
        return panel->message->transform()->parent()->gameObject();
    }
};

// What a player reads: the day to be claimed next stands out, and the status line names what it
// pays and counts down to it; once it is ready it says so, and a claim moves it on a day.
TEST_F(Panel, TheStatusNamesTheNextDayWhatItPaysAndTheTimeToIt) {
    DailyRewardsInterface& p = Load();
    ASSERT_NE(p.statusText.Get(), nullptr);
    // With no claim stored, the first reward is not due at once: the full wait starts at 21:00 and
    // ends at 17:00 the next day.
    EXPECT_EQ(p.statusText->text, "Day 1 (100 Coins) in 20:00:00");
    auto colorOf = [&](size_t i) {
        return p.rewardItems[i].claimBtn->gameObject()->GetComponent<Image>()->color;
    };
    EXPECT_EQ(colorOf(0), p.currentDayColor);
    EXPECT_NE(colorOf(1), p.currentDayColor);

    SetNow({2026, 3, 11, 15, 30, 15});  // 18.5 hours and 15 seconds on
    Run(1.1);
    // 17:00:00 less 15:30:15 leaves 01:29:45.
    EXPECT_EQ(p.statusText->text, "Day 1 (100 Coins) in 01:29:45");

    SetNow({2026, 3, 11, 17, 0, 0});
    Run(12);  // the manager's next check finds it due
    EXPECT_EQ(p.statusText->text, "Day 1 is ready: claim 100 Coins");
    p.OnClaimButtonClick();
    // No frame runs between the click and these checks, so the claim itself has to refresh the
    // text and the colours.
    EXPECT_EQ(p.statusText->text, "Day 2 (5 Gems) in 20:00:00");
    EXPECT_EQ(colorOf(1), p.currentDayColor);
    EXPECT_NE(colorOf(0), p.currentDayColor);
}

TEST_F(Panel, ListsEveryRowOfTheTableWithItsControlsOff) {
    DailyRewardsInterface& p = Load();
    const std::vector<Reward> week = Week();
    ASSERT_EQ(p.rewardItems.size(), week.size());
    // In the order of Week(). The sprite follows the kind of item and not its name, as "bullets"
    // for the Bullet row shows.
    const char* sprites[] = {"coin", "gem", "coin", "bullets", "gem", "nitro", "coin"};
    for (size_t i = 0; i < week.size(); ++i) {
        SCOPED_TRACE(i);
        const DailyRewardItem& e = p.rewardItems[i];
        EXPECT_EQ(e.rewardType->text, ToString(week[i].item));
        EXPECT_EQ(e.amount->text, std::to_string(week[i].amount));
        EXPECT_EQ(e.day->text, "Day " + std::to_string(i + 1));
        EXPECT_EQ(e.icon->sprite.name, sprites[i]);
        EXPECT_FALSE(e.claimBG->activeSelf());
        EXPECT_FALSE(e.claimBtn->interactable);
        EXPECT_EQ(e.claimBtn->transform()->parent(), p.RewardItemsParent.Get());
    }
    Run(1.1);
    EXPECT_FALSE(p.claimBtn->interactable);
    EXPECT_FALSE(p.notificationObject->activeSelf());
}

TEST_F(Panel, AReadyRewardEnablesTheClaimControlsOfItsDay) {
    MakeDue();
    // The index counts from zero, so 3 is Day 4, and only that row may be switched on.
    Store().SetInt(DailyRewardsManager::kNextIndexKey, 3);
    DailyRewardsInterface& p = Load();
    Run(1.1);
    EXPECT_TRUE(p.notificationObject->activeSelf());
    EXPECT_TRUE(p.claimBtn->interactable);
    for (size_t i = 0; i < p.rewardItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.rewardItems[i].claimBtn->interactable, i == 3);
        EXPECT_EQ(p.rewardItems[i].claimBG->activeSelf(), i == 3);
    }
}

TEST_F(Panel, ClaimingPaysShowsTheMessageAndTurnsTheControlsOff) {
    MakeDue();
    DailyRewardsInterface& p = Load();
    Run(1.1);
    LogCapture log;
    p.claimBtn->Press();
    EXPECT_EQ(p.message->text, "100 Coins Claimed Successfully");
    EXPECT_TRUE(Popup()->activeSelf());
    EXPECT_TRUE(log.Contains("Reward Coins Added Amount 100"));
    // The 500 coins the session starts with plus the 100 of Day 1.
    EXPECT_EQ(Inventory().Coins(), 600);
    EXPECT_FALSE(p.rewardItems[0].claimBG->activeSelf());
    EXPECT_FALSE(p.rewardItems[0].claimBtn->interactable);
    EXPECT_FALSE(p.claimBtn->interactable);
    EXPECT_FALSE(p.notificationObject->activeSelf());
    EXPECT_EQ(DailyRewardsManager::Instance()->nextRewardIndex, 1);

    // A second press pays nothing: the button no longer takes clicks.
    p.claimBtn->Press();
    EXPECT_EQ(Inventory().Coins(), 600);
    Run(7);
    EXPECT_FALSE(p.claimBtn->interactable);
}

TEST_F(Panel, AnyDayButtonClaimsTheRewardThatIsDue) {
    MakeDue();
    Store().SetInt(DailyRewardsManager::kNextIndexKey, 1);
    DailyRewardsInterface& p = Load();
    Run(1.1);
    // Row 5 is the nitro of Day 6 and is not interactable, so Press would do nothing; invoking the
    // handler directly shows that it claims the due day and not its own row.
    p.rewardItems[5].claimBtn->onClick.Invoke();  // its handler, whichever entry holds it
    EXPECT_EQ(p.message->text, "5 Gems Claimed Successfully");
    // 10 gems at the start plus the 5 of Day 2; the nitro count staying at 0 shows that the
    // clicked row paid nothing.
    EXPECT_EQ(Inventory().Gems(), 15);
    EXPECT_EQ(Inventory().FindItem("nitro")->Amount, 0);
    EXPECT_FALSE(p.rewardItems[1].claimBG->activeSelf());
}

TEST_F(Panel, ReloadingTheSceneLeavesOneSubscriptionAndFindsTheRewardAgain) {
    MakeDue();
    Load();
    Run(1.1);
    // The count includes the fixture's own listener, so the test compares before and after instead
    // of expecting a fixed number.
    const int listeners = DailyRewardsManager::rewardAvailableEvent().ListenerCount();
    DailyRewardsInterface& again = Load();
    EXPECT_EQ(DailyRewardsManager::rewardAvailableEvent().ListenerCount(), listeners);
    EXPECT_EQ(DailyRewardsManager::rewardNotAvailableEvent().ListenerCount(), listeners);
    EXPECT_EQ(again.rewardItems.size(), 7u);
    EXPECT_FALSE(again.claimBtn->interactable);
    Run(1.1);
    EXPECT_TRUE(again.claimBtn->interactable);
}

TEST_F(Panel, APanelOpenedAfterTheAnnouncementShowsTheRewardReady) {
    MakeDue();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("DailyRewardsDemo", &errors));
    GameObject* panelObject = engine_->world().Find("Canvas/Daily Rewards Panel");
    ASSERT_NE(panelObject, nullptr);
    // Switched off before the first frame, which is why Load, with its own frame, is not used
    // here.
    panelObject->SetActive(false);
    Run(2);
    ASSERT_EQ(availableRaised, 1);
    panelObject->SetActive(true);
    // The announcement was raised once while the panel was off and is not repeated, so the panel
    // has to ask the manager for the current state when it starts.
    Run(0.05);
    auto* p = panelObject->GetComponent<DailyRewardsInterface>();
    EXPECT_TRUE(p->claimBtn->interactable);
    EXPECT_TRUE(p->rewardItems[0].claimBG->activeSelf());
    EXPECT_EQ(availableRaised, 1);
}

TEST_F(Panel, APanelWhoseWorldIsGoneIsNotCalled) {
    Load();
    NewRun();  // the old engine and its objects are gone
    availableRaised = notAvailableRaised = 0;
    DailyRewardsManager::rewardAvailableEvent().Invoke();
    DailyRewardsManager::rewardNotAvailableEvent().Invoke();
    // One raise reaches the new run's listener exactly once. A subscription left by the old panel
    // would call into a destroyed object.
    EXPECT_EQ(availableRaised, 1);
    EXPECT_EQ(notAvailableRaised, 1);
}

TEST_F(Panel, ClaimingWithNoManagerIsReportedAndShowsNothing) {
    DailyRewardsInterface& p = Load();
    DestroyImmediate(DailyRewardsManager::Instance()->gameObject());
    LogCapture log;
    p.OnClaimButtonClick();
    EXPECT_TRUE(log.Contains("no rewards manager in the scene"));
    // Confirms that the label's parent really is the popup, so that the check below looks at the
    // right object.
    EXPECT_EQ(Popup()->name, "Message Popup");
    EXPECT_FALSE(Popup()->activeSelf());
}

}  // namespace
}  // namespace kestra::test
