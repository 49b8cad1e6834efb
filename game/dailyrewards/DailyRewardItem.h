// The widgets of one day's entry in the daily reward panel.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kestra {

struct DailyRewardItem {
    DailyRewardItem(Text* rewardType, Text* amount, Text* day, Image* icon, GameObject* claimBG,
                    Button* claimBtn)
        : rewardType(rewardType),
          amount(amount),
          day(day),
          icon(icon),
          claimBG(claimBG),
          claimBtn(claimBtn) {}

    Ref<Text> rewardType;     // "Name": the item's name
    Ref<Text> amount;         // "Amount"
    Ref<Text> day;            // "Day": "Day 3"
    Ref<Image> icon;          // "Icon"
    Ref<GameObject> claimBG;  // "Claim BG": the highlight of the claimable day
    Ref<Button> claimBtn;     // the button on the entry's root
};

}  // namespace kestra
