// The daily reward panel: one entry per row of the table, made from the dailyRewardItem
// template under RewardItemsParent; the claim controls are enabled while the manager reports
// the reward ready. Any claim button claims the reward at the manager's nextRewardIndex. The
// entry of the day to be claimed next is drawn in currentDayColor, and the status label says
// what that day pays and when: "Day 2 is ready: claim 5 Gems" or "Day 2 (5 Gems) in 19:59:58".
#pragma once

#include <string>
#include <vector>

#include "game/dailyrewards/DailyRewardItem.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

class Button;
class Text;

class DailyRewardsInterface : public Component {
  public:
    Ref<Button> claimBtn;                // the panel's main claim button
    Ref<GameObject> notificationObject;  // shown while a reward is ready
    Ref<Text> message;                   // result message; its parent is the popup
    Ref<Transform> RewardItemsParent;    // where the day entries are made
    Ref<Text> statusText;                // the next day, what it pays and the time to it
    Color currentDayColor{0.2f, 0.42f, 0.72f, 1};
    // One day's entry: a button on its root; children "Name", "Amount", "Day" (labels),
    // "Icon" (image) and "Claim BG".
    TemplateRef dailyRewardItem;
    std::vector<DailyRewardItem> rewardItems;  // the made entries, in table order

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Highlights the next day's entry and writes the status label.
    void ShowStatus();

    void Initialize();
    void OnClaimButtonClick();
    void RewardIsReady();
    void RewardNotReady();
    void ShowMessage(std::string value);

  private:
    std::vector<Color> entryColors_;  // each entry's own colour, for the days not highlighted
    double statusShownAt_ = -1;       // real time of the last status refresh
    int availableListener_ = 0;
    int notAvailableListener_ = 0;
};

}  // namespace kestra
