// One reward paid for a watched rewarded video. InventoryRewards adds items to the inventory;
// OtherRewards has its whole effect in its AfterReward actions and can be asked for by name.
#pragma once

#include <string>

#include "kit/session/Kestra_Base.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

namespace kestra {

class Button;

struct RewardItem {
    Event<> AfterReward;       // run after the reward is given
    std::string message;       // shown in the message box when the reward is given
    Ref<Button> rewardButton;  // the button that asks for this reward
};

struct InventoryRewards : RewardItem {
    Items item = Items::Coins;
    int amount = 0;
};

struct OtherRewards : RewardItem {
    std::string name;  // the name under which actions can ask for it
};

}  // namespace kestra
