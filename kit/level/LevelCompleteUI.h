// The completion panel's labels and the currency whose reward the ad reward doubles. The coins
// label's object also carries a counting label.
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

class Text;

struct LevelCompleteUI {
    Ref<Text> coinsEarned;
    Ref<Text> gemsEarned;
    Ref<Text> timeSpent;
    RewardTypes adRewardType = RewardTypes::Coins;
    // The offer to double the ad reward; hidden when there is nothing to double.
    Ref<GameObject> doubleRewardButton;
};

}  // namespace kestra
