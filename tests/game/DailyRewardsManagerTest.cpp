/*
 * Checks the daily reward's wait, its claim and what it keeps in the store. A test seeds the store
 * and the clock first, because the manager reads the claim time and the row index as it is made.
 * Two times run apart: Run steps game time, which brings the checks round, while the clock the
 * wait is measured on moves when a test moves it. A check sets isRewardReady and raises the events
 * the tests count; Claimed pays a row, stores the time and moves the index on.
 */
#include "DailyRewardsFixture.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra::test {
namespace {

using Manager = DailyRewardsFixture;
constexpr const char* kTime = DailyRewardsManager::kClaimTimeKey;
constexpr const char* kIndex = DailyRewardsManager::kNextIndexKey;

TEST_F(Manager, FirstLaunchStartsTheWaitNow) {
    DailyRewardsManager* m = MakeManager();
    EXPECT_EQ(Store().GetString(kTime), "2026-03-10 21:00:00");
    EXPECT_EQ(m->nextRewardIndex, 0);
    EXPECT_FALSE(Store().HasKey(kIndex));  // read with its default, not written

    Run(1.1);
    EXPECT_EQ(notAvailableRaised, 1);
    EXPECT_EQ(availableRaised, 0);

    // One second short of 20 hours, so the check inside the next Run must still refuse; the single
    // second added after it tips the wait over.
    clock->AdvanceSeconds(20 * 3600 - 1);
    Run(6);
    EXPECT_FALSE(m->isRewardReady);
    clock->AdvanceSeconds(1);
    Run(6);
    EXPECT_TRUE(m->isRewardReady);
    EXPECT_EQ(availableRaised, 1);
}

// The stored claim time against the clock at the first check, 1 second after creation.
TEST_F(Manager, ReadinessFollowsTheHoursSinceTheStoredClaim) {
    struct Case {
        const char* what;
        const char* claimed;
        DateTime now;
        float delay;
        bool ready;
        // Signed hours from the claim to now, negative when the clock was set back. For 16:59:59
        // it is 20 - 1/3600, about 19.99972; the 1e-6 tolerance is far finer than that one second.
        double hours;
    } cases[] = {
        {"a claim at 21:00, one second before 17:00 next day",
         "2026-03-10 21:00:00",
         {2026, 3, 11, 16, 59, 59},
         20,
         false,
         20 - 1.0 / 3600},
        {"a claim at 21:00, at 17:00 next day", "2026-03-10 21:00:00", {2026, 3, 11, 17, 0, 0}, 20, true, 20},
        {"three days without playing", "2026-03-10 21:00:00", {2026, 3, 13, 22, 0, 0}, 20, true, 73},
        {"the clock set back before the claim",
         "2026-03-10 21:00:00",
         {2026, 3, 10, 19, 0, 0},
         20,
         false,
         -2},
        {"the clock set back a year", "2026-03-10 21:00:00", {2025, 3, 10, 21, 0, 0}, 20, false, -365 * 24},
        {"across a month end", "2026-02-28 23:30:00", {2026, 3, 1, 0, 30, 0}, 0.5f, true, 1},
        {"a short delay not yet reached",
         "2026-03-10 21:00:00",
         {2026, 3, 10, 21, 29, 0},
         0.5f,
         false,
         29.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        // The store and both counters carry over from the case before, so they are emptied before
        // this case's claim time goes in.
        Store().DeleteAll();
        availableRaised = notAvailableRaised = 0;
        Store().SetString(kTime, c.claimed);
        SetNow(c.now);
        DailyRewardsManager* m = MakeManager(Week(), c.delay);
        // Worked out from the clock on the spot: no check has run yet at this point.
        EXPECT_NEAR(m->HoursSinceLastClaim(), c.hours, 1e-6);
        Run(1.1);
        EXPECT_EQ(m->isRewardReady, c.ready);
        EXPECT_EQ(availableRaised, c.ready ? 1 : 0);
        EXPECT_EQ(notAvailableRaised, c.ready ? 0 : 1);
        EXPECT_EQ(Store().GetString(kTime), c.claimed);  // checks only read it
    }
}

TEST_F(Manager, ChecksComeOneSecondInAndThenEveryDelayPlusOne) {
    MakeManager(Week(), 20, 5);
    // Total game time against checks so far. With a check delay of 5 they fall at 1, 1 + 6 = 7 and
    // 13 seconds, each bracketed 0.1 s before and after.
    const std::pair<double, int> marks[] = {{0.9, 0}, {1.1, 1}, {6.9, 1}, {7.1, 2}, {12.9, 2}, {13.1, 3}};
    double at = 0;
    for (auto [time, checks] : marks) {
        // Run takes a duration, so the absolute marks are turned into steps: 0.9, 0.2, 5.8 and so
        // on.
        Run(time - at);
        at = time;
        EXPECT_EQ(notAvailableRaised, checks) << "at " << time << " s";
    }
    // Game time stands still at time scale 0, and so do the checks.
    engine_->time().timeScale = 0;
    // Unpaused, these 30 seconds would hold five more checks, at 19, 25, 31, 37 and 43.
    Run(30);
    EXPECT_EQ(notAvailableRaised, 3);
}

TEST_F(Manager, ReadyIsAnnouncedOncePerReadiness) {
    Store().SetString(kTime, "2026-03-09 12:00:00");
    DailyRewardsManager* m = MakeManager();
    // Long enough for several checks, all finding the reward due; the first one alone may announce
    // it.
    Run(30);
    EXPECT_EQ(availableRaised, 1);
    EXPECT_EQ(notAvailableRaised, 0);

    ASSERT_TRUE(m->Claimed());
    EXPECT_FALSE(m->isRewardReady);
    Run(6.1);
    EXPECT_EQ(notAvailableRaised, 1);  // the next check finds the new wait
    EXPECT_EQ(availableRaised, 1);
}

TEST_F(Manager, ClaimPaysTheRowStoresTheTimeAndAdvances) {
    Store().SetString(kTime, "2026-03-09 12:00:00");
    DailyRewardsManager* m = MakeManager();
    LogCapture log;
    ASSERT_TRUE(m->Claimed());
    EXPECT_TRUE(log.Contains("Reward Coins Added Amount 100"));
    // The inventory starts with 500 coins, and the first row adds 100.
    EXPECT_EQ(Inventory().Coins(), 600);
    auto saved = ParseJson(ReadSave());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Find("items")->AsArray()[0].Find("Amount")->AsInt(), 600);  // saved at once
    EXPECT_EQ(Store().GetString(kTime), "2026-03-10 21:00:00");
    EXPECT_EQ(m->nextRewardIndex, 1);
    EXPECT_EQ(Store().GetInt(kIndex), 1);

    // The wait after a claim is rolling: the next reward is due 20 hours after it.
    clock->AdvanceHours(20);
    // Game time starts at 0 here, as the claim came before any Run, so 7.1 seconds take in a check
    // made after the clock moved.
    Run(7.1);
    EXPECT_TRUE(m->isRewardReady);
    ASSERT_TRUE(m->Claimed());
    EXPECT_EQ(Inventory().Gems(), 15);
    EXPECT_TRUE(log.Contains("Reward Gems Added Amount 5"));
}

// Index 6 is the last of seven rows, so the claim pays that row and the next index is 0 rather
// than 7.
TEST_F(Manager, TheLastDayWrapsToTheFirst) {
    Store().SetInt(kIndex, 6);
    DailyRewardsManager* m = MakeManager();
    EXPECT_EQ(m->nextRewardIndex, 6);
    LogCapture log;
    ASSERT_TRUE(m->Claimed());
    EXPECT_TRUE(log.Contains("Reward Coins Added Amount 1000"));
    EXPECT_EQ(m->nextRewardIndex, 0);
    EXPECT_EQ(Store().GetInt(kIndex), 0);
    // A written 0 looks the same as the default of an absent key, so the key itself is checked
    // too.
    EXPECT_EQ(Store().HoldsInt(kIndex), true);
}

TEST_F(Manager, AStoredIndexOutsideTheTableStartsAgainAtDayOne) {
    // Stored index against the one used. Rows run from 0 to 6; anything else becomes 0, neither
    // clamped to 6 nor wrapped: 12 would wrap to 5.
    const std::pair<int, int> cases[] = {{3, 3}, {6, 6}, {7, 0}, {12, 0}, {-1, 0}};
    for (auto [stored, used] : cases) {
        SCOPED_TRACE(stored);
        NewRun();
        Store().SetInt(kIndex, stored);
        // Capturing starts before the manager is made, since the warning comes during its
        // creation.
        LogCapture log;
        DailyRewardsManager* m = MakeManager();
        EXPECT_EQ(m->nextRewardIndex, used);
        EXPECT_EQ(Store().GetInt(kIndex), used);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), stored == used ? 0 : 1);
        EXPECT_EQ(log.Contains("is not a row of the 7-row reward table"), stored != used);
    }
}

TEST_F(Manager, AnUnreadableClaimTimeRestartsTheWait) {
    // In turn: no date at all, a day February lacks, a T in place of the space, and missing
    // seconds. The reader wants the full form and a real date.
    for (const char* text : {"yesterday", "2026-02-30 10:00:00", "2026-03-09T12:00:00", "2026-03-09 12:00"}) {
        SCOPED_TRACE(text);
        NewRun();
        Store().SetString(kTime, text);
        LogCapture log;
        DailyRewardsManager* m = MakeManager();
        Run(1.1);
        EXPECT_FALSE(m->isRewardReady);
        EXPECT_TRUE(log.Contains(std::string("'") + text + "' is not a date-time"));
        EXPECT_EQ(Store().GetString(kTime), "2026-03-10 21:00:00");
        // Not locked out for good: the reward comes a whole delay later.
        clock->AdvanceHours(20);
        Run(6);
        EXPECT_TRUE(m->isRewardReady);
        // The clock now stands at 17:00 the next day; the next text expects the restarted wait to
        // be stamped 21:00 again.
        SetNow({2026, 3, 10, 21, 0, 0});
    }
}

TEST_F(Manager, ANewManagerAfterReenteringFindsTheUnclaimedRewardAgain) {
    Store().SetString(kTime, "2026-03-09 12:00:00");
    DailyRewardsManager* first = MakeManager();
    Run(1.1);
    ASSERT_TRUE(first->isRewardReady);
    DestroyImmediate(first->gameObject());
    EXPECT_EQ(DailyRewardsManager::Instance(), nullptr);

    DailyRewardsManager* second = MakeManager();
    EXPECT_EQ(DailyRewardsManager::Instance(), second);
    // Readiness is not stored: the new manager starts without it and its own first check works it
    // out from the claim time, announcing it a second time.
    EXPECT_FALSE(second->isRewardReady);
    Run(1.1);
    EXPECT_TRUE(second->isRewardReady);
    EXPECT_EQ(availableRaised, 2);
}

TEST_F(Manager, ASecondManagerInTheSceneDestroysItself) {
    DailyRewardsManager* first = MakeManager();
    MakeManager();
    EXPECT_EQ(DailyRewardsManager::Instance(), first);
    EXPECT_EQ(engine_->world().FindObjectsOfType<DailyRewardsManager>().size(), 1u);
    Run(1.1);
    // A loop left running by the second manager would have raised this twice.
    EXPECT_EQ(notAvailableRaised, 1);  // one check loop
}

TEST_F(Manager, AnEmptyTablePaysNothingAndKeepsTheSchedule) {
    // A claim time this old makes the reward due, so the refusal below comes from the empty table
    // and not from the wait.
    Store().SetString(kTime, "2026-03-09 12:00:00");
    LogCapture log;
    DailyRewardsManager* m = MakeManager({});
    EXPECT_TRUE(log.Contains("the reward table has no rows"));
    EXPECT_FALSE(m->Claimed());
    EXPECT_TRUE(log.Contains("nothing to claim"));
    EXPECT_EQ(Store().GetString(kTime), "2026-03-09 12:00:00");
    EXPECT_FALSE(Store().HasKey(kIndex));
    EXPECT_EQ(Inventory().Coins(), 500);
}

}  // namespace
}  // namespace kestra::test
