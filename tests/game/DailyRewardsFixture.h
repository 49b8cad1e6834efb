// A running engine with a clock the test sets, on the built-in content and a fresh data
// folder, for the daily reward tests. Counts the raises of the manager's two events.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/dailyrewards/DailyRewardsManager.h"
#include "game/dailyrewards/RewardsDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/io/Clock.h"
#include "platform/io/PreferenceStore.h"
#include "support/GameFixture.h"

namespace kestra::test {

class DailyRewardsFixture : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        UseTestClock();
        CountRaises();
        InitializeSession();
    }

    // The events belong to the running engine: every run is listened to anew.
    void CountRaises() {
        available_ = DailyRewardsManager::rewardAvailableEvent().AddListener([this] { ++availableRaised; });
        notAvailable_ =
            DailyRewardsManager::rewardNotAvailableEvent().AddListener([this] { ++notAvailableRaised; });
    }

    void TearDown() override {
        DailyRewardsManager::rewardAvailableEvent().RemoveListener(available_);
        DailyRewardsManager::rewardNotAvailableEvent().RemoveListener(notAvailable_);
        GameFixture::TearDown();
    }

    // A new run of the game on the same data folder, with the test's clock.
    void NewRun() {
        StartEngine();
        UseTestClock();
        CountRaises();
        InitializeSession();
    }

    void UseTestClock() {
        auto owned = std::make_unique<TestClock>(now_);
        clock = owned.get();
        engine_->SetClock(std::move(owned));
    }

    void SetNow(const DateTime& t) {
        now_ = t;
        clock->Set(t);
    }

    // Game time in frames of `dt` seconds.
    void Run(double seconds, double dt = 0.05) {
        for (double t = 0; t < seconds - 1e-9; t += dt) engine_->Step(dt);
    }

    PreferenceStore& Store() { return engine_->prefs(); }

    // The default seven-day table, as the built-in template holds it.
    static std::vector<Reward> Week() {
        return {{Items::Coins, {}, 100}, {Items::Gems, {}, 5},  {Items::Coins, {}, 250},
                {Items::Bullet, {}, 3},  {Items::Gems, {}, 10}, {Items::nitro, {}, 2},
                {Items::Coins, {}, 1000}};
    }

    // A manager over its own table object, configured before its creation step as content is.
    DailyRewardsManager* MakeManager(std::vector<Reward> rows = Week(), float delay = 20, float check = 5) {
        GameObject* table = engine_->world().CreateObject("RewardsDB");
        table->AddComponent<RewardsDatabase>()->rewards = std::move(rows);
        GameObject* o = engine_->world().CreateObject("Daily Rewards");
        o->SetActive(false);
        auto* m = o->AddComponent<DailyRewardsManager>();
        m->rewardDatabse = table->GetComponent<RewardsDatabase>();
        m->nextRewardDelay = delay;
        m->checkForRewardDelay = check;
        o->SetActive(true);
        return m;
    }

    TestClock* clock = nullptr;
    int availableRaised = 0;
    int notAvailableRaised = 0;

  private:
    DateTime now_{2026, 3, 10, 21, 0, 0};
    int available_ = 0;
    int notAvailable_ = 0;
};

}  // namespace kestra::test
