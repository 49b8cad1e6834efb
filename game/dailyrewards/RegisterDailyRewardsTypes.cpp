/*
 * Tells the registry about the daily reward types, so that their fields and methods can be reached
 * by name. Each string repeats the spelling of its C++ member, rewardDatabse included, so renaming
 * a member means looking at both. Values that are worked out at run time are left out.
 */
#include "game/RegisterGameTypes.h"
#include "game/dailyrewards/DailyRewardsInterface.h"
#include "game/dailyrewards/DailyRewardsManager.h"
#include "game/dailyrewards/DailyRewardsTester.h"
#include "game/dailyrewards/RewardsDatabase.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterDailyRewardsTypes() {
    auto& reg = Registry::Get();
    // Reward is a plain value and not a component, so it is registered as a record; the table's
    // rewards list is made of these.
    reg.Record<Reward>("Reward")
        .Field("item", &Reward::item)
        .Field("sprite", &Reward::sprite)
        .Amount("amount", &Reward::amount);
    reg.Component<RewardsDatabase>("RewardsDatabase")
        .Field("rewards", &RewardsDatabase::rewards)
        .Method("rewardsCount", &RewardsDatabase::rewardsCount);

    // nextRewardIndex and isRewardReady are state, not configuration.
    reg.Component<DailyRewardsManager>("DailyRewardsManager")
        .Field("rewardDatabse", &DailyRewardsManager::rewardDatabse)
        .Field("nextRewardDelay", &DailyRewardsManager::nextRewardDelay)
        .Field("checkForRewardDelay", &DailyRewardsManager::checkForRewardDelay)
        .Method("Initialize", &DailyRewardsManager::Initialize)
        .Method("Claimed", &DailyRewardsManager::Claimed);

    // rewardItems is not listed because Initialize fills it from the table. Both claim buttons and
    // events can call the listed methods by name.
    reg.Component<DailyRewardsInterface>("DailyRewardsInterface")
        .Field("claimBtn", &DailyRewardsInterface::claimBtn)
        .Field("notificationObject", &DailyRewardsInterface::notificationObject)
        .Field("message", &DailyRewardsInterface::message)
        .Field("RewardItemsParent", &DailyRewardsInterface::RewardItemsParent)
        .Field("dailyRewardItem", &DailyRewardsInterface::dailyRewardItem)
        .Field("statusText", &DailyRewardsInterface::statusText)
        .Field("currentDayColor", &DailyRewardsInterface::currentDayColor)
        .Method("Initialize", &DailyRewardsInterface::Initialize)
        .Method("OnClaimButtonClick", &DailyRewardsInterface::OnClaimButtonClick)
        .Method("RewardIsReady", &DailyRewardsInterface::RewardIsReady)
        .Method("RewardNotReady", &DailyRewardsInterface::RewardNotReady)
        .Method("ShowMessage", &DailyRewardsInterface::ShowMessage);

    // The tester has no fields: it takes the delay from the scene's manager when called.
    reg.Component<DailyRewardsTester>("DailyRewardsTester")
        .Method("MakeRewardDue", &DailyRewardsTester::MakeRewardDue);
}

}  // namespace kestra
