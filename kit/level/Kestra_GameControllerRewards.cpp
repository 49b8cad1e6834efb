// Reward bands by the share of the time limit left, the completion panel, the next level and
// the ad reward.
#include <algorithm>
#include <set>
#include <string>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/screens/LevelResults.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace kestra {

void Kestra_GameController::GiveRewards() {
    const Level_Data* level = CurrentLevelData();
    if (!level || level->RewardLevels.empty()) {
        Log::Error("No rewards have been defined in the inspector !");
        return;
    }
    for (size_t i = 0; i < level->RewardLevels.size(); ++i) CalculateRewardAmount(static_cast<int>(i));
}

void Kestra_GameController::CalculateRewardAmount(int index) {
    const Level_Data* level = CurrentLevelData();
    if (!level || index < 0 || index >= static_cast<int>(level->RewardLevels.size())) return;
    const Reward_Data& tier = level->RewardLevels[static_cast<size_t>(index)];
    const float limit = static_cast<float>(static_cast<long long>(level->Minutes) * 60 + level->Seconds);
    // A level authored without any time limit has nothing to measure against: it counts as all
    // of its time left, as an untimed level does (and no division by zero reaches the bands).
    TimePerct = limit > 0 ? LevelTime / limit * 100 : 100;
    int p = static_cast<int>(TimePerct);
    // A revived win pays at most the lowest band: the one that starts lowest (of two, the one
    // that ends first).
    if (revived_) {
        const Reward_Data* lowest = &level->RewardLevels.front();
        for (const Reward_Data& band : level->RewardLevels)
            if (band.MinTime < lowest->MinTime ||
                (band.MinTime == lowest->MinTime && band.MaxTime < lowest->MaxTime))
                lowest = &band;
        if (p > lowest->MaxTime) p = lowest->MaxTime;
    }
    if (p < tier.MinTime || p > tier.MaxTime) return;

    // A band that would take from the player pays nothing (`kestra --validate` reports it).
    if (tier.RewardInfo.Amount < 0) {
        Log::Error("Reward band " + std::to_string(index) + " of level " + std::to_string(currentLevel) +
                   " pays " + std::to_string(tier.RewardInfo.Amount) +
                   ": a reward is never negative; nothing paid");
        return;
    }
    // A band's gems are paid the first time a level is won within it, never again: replaying
    // an easy level is no road to gems. What was paid is kept with the player's preferences.
    if (tier.RewardInfo.item == Items::Gems && index < 31) {
        const std::string key = "LevelGems " + currentMode + " " + std::to_string(currentLevel);
        const int paid = Prefs::GetInt(key, 0), band = 1 << index;
        if (paid & band) {
            Log::Info("Gems of this time band were paid for this level before");
            return;
        }
        Prefs::SetInt(key, paid | band);
    }
    reward = tier.RewardInfo.Amount;
    const std::string name = ToString(tier.RewardInfo.item);
    SetLevelRewards(name, reward);
    if (ToString(levelCompleteUI.adRewardType) == name) adReward = reward;
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        inventory->UpdateItem(name, reward);
    Log::Info("Reward # -> " + std::to_string(reward) + " " + name);
}

InventoryItem Kestra_GameController::GetReward(int index) const {
    const Level_Data* level = CurrentLevelData();
    if (!level || index < 0 || index >= static_cast<int>(level->RewardLevels.size())) return {};
    return level->RewardLevels[static_cast<size_t>(index)].RewardInfo;
}

void Kestra_GameController::SetLevelRewards(const std::string& rewardName, int rewardAmount) {
    if (rewardName == ToString(RewardTypes::Coins))
        LevelCoins = AddToAmount(LevelCoins, rewardAmount);
    else if (rewardName == ToString(RewardTypes::Gems))
        LevelGems = AddToAmount(LevelGems, rewardAmount);
}

void Kestra_GameController::_2XReward() {
    const std::string name = ToString(levelCompleteUI.adRewardType);
    SetLevelRewards(name, adReward);
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        inventory->UpdateItem(name, adReward);
    UpdateLevelCompleteUI();
}

void Kestra_GameController::UpdateLevelCompleteUI() {
    Text* coins = levelCompleteUI.coinsEarned.Get();
    if (coins) coins->SetText(std::to_string(LevelCoins));
    if (Text* gems = levelCompleteUI.gemsEarned.Get()) gems->SetText(std::to_string(LevelGems));
    if (Text* spent = levelCompleteUI.timeSpent.Get()) spent->SetText(time);
    // The counting label is a game component on the same object, reached by its registered name.
    if (coins)
        if (Component* counter = coins->gameObject()->GetComponent("NumberCounter"))
            CallMethod(counter, "SetValue", Arg(LevelCoins));
}

void Kestra_GameController::UpdateLevel() {
    Kestra_ModeManager* modes = Kestra_ModeManager::Instance();
    if (!modes) return;
    const Modes_Data* saved = modes->GetMode_Data(currentMode);
    if (!saved || currentLevel != saved->unlockedLevels || currentLevel >= PlayableLevels) return;
    modes->UpdateUnlockLevels(currentMode, currentLevel + 1);
    Kestra_SaveLoad::SaveProgress();
}

void Kestra_GameController::RecordLevelResult() {
    const Level_Data* level = CurrentLevelData();
    if (!level) return;
    const int limit = level->Minutes * 60 + level->Seconds;
    const int spent = static_cast<int>(LevelTime);
    // The bands are the level's distinct lower bounds of time left; a win reaches every band
    // whose bound its share of time left meets.
    const int left = level->isTimeBased && limit > 0 ? (limit - spent) * 100 / limit : 100;
    std::set<int> bounds;
    for (const Reward_Data& tier : level->RewardLevels) bounds.insert(tier.MinTime);
    LevelResult win;
    win.seconds = level->isTimeBased ? std::max(spent, 0) : -1;
    win.bands = std::max(static_cast<int>(bounds.size()), 1);
    win.band = bounds.empty() ? 1
                              : static_cast<int>(std::count_if(bounds.begin(), bounds.end(),
                                                               [left](int b) { return b <= left; }));
    win.band = std::max(win.band, 1);  // a win reaches the first band at least
    LevelResults::Record(currentMode, currentLevel, win);
}

}  // namespace kestra
