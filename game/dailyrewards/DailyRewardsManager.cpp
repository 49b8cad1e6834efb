/*
 * Turns a stored claim time into ready and not-ready events, and pays rewards into the inventory.
 * Awake starts this only for the manager that wins the scene's single slot; Initialize then seeds
 * or repairs the stored values and starts the check loop. Once a check finds the reward ready,
 * later checks stay silent until Claimed pays, stores the new time and row, and clears
 * isRewardReady. The stored time is read afresh at each check, so a change made to it elsewhere
 * counts from the next one.
 */
#include "game/dailyrewards/DailyRewardsManager.h"

#include "game/dailyrewards/RewardsDatabase.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/EngineSingleton.h"
#include "platform/content/Objects.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"

namespace kestra {
namespace {

DateTime Now() {
    return Engine::Get().clock().Now();
}

}  // namespace

namespace {
// Kept with the engine and not in a manager, so listeners can subscribe before a manager exists
// and stay subscribed when one is replaced.
struct RewardEvents {
    Event<> available;
    Event<> notAvailable;
};
}  // namespace

Event<>& DailyRewardsManager::rewardAvailableEvent() {
    return EngineSingletonOf<RewardEvents>().available;
}

Event<>& DailyRewardsManager::rewardNotAvailableEvent() {
    return EngineSingletonOf<RewardEvents>().notAvailable;
}

void DailyRewardsManager::Awake() {
    if (ClaimSceneSingleton(Registered(), this)) Initialize();
}

void DailyRewardsManager::Initialize() {
    // A first-time player waits nextRewardDelay hours for the first reward.
    if (Prefs::GetString(kClaimTimeKey).empty()) Prefs::SetString(kClaimTimeKey, Now().ToText());

    nextRewardIndex = Prefs::GetInt(kNextIndexKey, 0);
    const int rows = rewardDatabse ? rewardDatabse->rewardsCount() : 0;
    if (!rewardDatabse) {
        Log::Error("DailyRewardsManager '" + gameObject()->name +
                   "': no reward table (rewardDatabse) is set");
    } else if (rows == 0) {
        Log::Error("DailyRewardsManager '" + gameObject()->name + "': the reward table has no rows");
    } else if (nextRewardIndex < 0 || nextRewardIndex >= rows) {
        // The table was shortened since the last claim: the cycle starts again at day 1.
        Log::Warning("DailyRewardsManager: stored " + std::string(kNextIndexKey) + " " +
                     std::to_string(nextRewardIndex) + " is not a row of the " + std::to_string(rows) +
                     "-row reward table; the next reward is day 1");
        nextRewardIndex = 0;
        Prefs::SetInt(kNextIndexKey, nextRewardIndex);
    }

    // Initialize can be called again by name; without this, each call would leave one more check
    // loop running.
    StopAllCoroutines();
    StartCoroutine(CheckLoop());
}

// The 1 s pause is part of every round, so with the default delay of 5 the checks fall at about 1,
// 7 and 13 s.
Routine DailyRewardsManager::CheckLoop() {
    for (;;) {
        co_await Seconds(1);
        CheckForReward();
        co_await Seconds(checkForRewardDelay);
    }
}

DateTime DailyRewardsManager::LastClaimTime() {
    const std::string text = Prefs::GetString(kClaimTimeKey);
    // No stored time counts as a claim made just now: 0 hours have passed.
    if (text.empty()) return Now();
    if (auto parsed = DateTime::Parse(text)) return *parsed;
    // Left as it is, an unreadable time would keep the reward away for good: the wait starts
    // again from now.
    DateTime now = Now();
    Log::Warning("DailyRewardsManager: stored " + std::string(kClaimTimeKey) + " '" + text +
                 "' is not a date-time (yyyy-MM-dd HH:mm:ss); the wait for the next reward starts now");
    Prefs::SetString(kClaimTimeKey, now.ToText());
    return now;
}

// Measured with the engine's clock against stored text and not with game time, so hours spent
// outside the game count too.
double DailyRewardsManager::HoursSinceLastClaim() {
    return HoursBetween(LastClaimTime(), Now());
}

void DailyRewardsManager::CheckForReward() {
    if (isRewardReady) return;
    if (HoursSinceLastClaim() >= nextRewardDelay) {
        rewardAvailableEvent().Invoke();
        isRewardReady = true;
    } else {
        rewardNotAvailableEvent().Invoke();
    }
}

bool DailyRewardsManager::Claimed() {
    const int rows = rewardDatabse ? rewardDatabse->rewardsCount() : 0;
    if (rows == 0) {
        Log::Error("DailyRewardsManager '" + gameObject()->name +
                   "': nothing to claim, the reward table is empty");
        return false;
    }
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (!inventory) {
        // Nothing is paid, so nothing is marked as claimed.
        Log::Error("DailyRewardsManager: no inventory to pay the reward into");
        return false;
    }
    // The row may have left the table since Initialize looked at it, so it is tested again before
    // use.
    if (nextRewardIndex < 0 || nextRewardIndex >= rows) nextRewardIndex = 0;
    // The wait runs from the claim, not from the moment the reward fell due. With a 20-hour delay,
    // a reward claimed 5 hours late puts the next one 25 hours after the last due time.
    Prefs::SetString(kClaimTimeKey, Now().ToText());

    const Reward reward = rewardDatabse->GetReward(nextRewardIndex);
    const std::string itemName = ToString(reward.item);
    inventory->UpdateItem(itemName, reward.amount);
    Log::Info("Reward " + itemName + " Added Amount " + std::to_string(reward.amount));

    // After the last row the cycle starts again: with 7 rows, row 6 goes to 7 and then to 0.
    ++nextRewardIndex;
    if (nextRewardIndex >= rows) nextRewardIndex = 0;
    Prefs::SetInt(kNextIndexKey, nextRewardIndex);
    isRewardReady = false;
    return true;
}

}  // namespace kestra
