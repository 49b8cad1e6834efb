// The daily reward panel: one entry per row of the table, made from the dailyRewardItem
// template under RewardItemsParent; the claim controls are enabled while the manager reports
// the reward ready. Any claim button claims the reward at the manager's nextRewardIndex.
#pragma once

#include <string>
#include <vector>

#include "game/dailyrewards/DailyRewardItem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace kestra {

class DailyRewardsInterface : public Component {
  public:
    Ref<Button> claimBtn;                // the panel's main claim button
    Ref<GameObject> notificationObject;  // shown while a reward is ready
    Ref<Text> message;                   // result message; its parent is the popup
    Ref<Transform> RewardItemsParent;    // where the day entries are made
    // One day's entry: a button on its root; children "Name", "Amount", "Day" (labels),
    // "Icon" (image) and "Claim BG".
    TemplateRef dailyRewardItem;
    std::vector<DailyRewardItem> rewardItems;  // the made entries, in table order

    void Start() override;
    void OnDestroy() override;

    void Initialize();
    void OnClaimButtonClick();
    void RewardIsReady();
    void RewardNotReady();
    void ShowMessage(std::string value);

  private:
    int availableListener_ = 0;
    int notAvailableListener_ = 0;
};

}  // namespace kestra
