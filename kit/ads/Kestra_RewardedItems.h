// Rewards for watching a rewarded video: each entry's button plays a video through the
// advertising service and, once it was watched to the end, the reward is given (items into the
// inventory for inventory rewards), its AfterReward actions run and its message is shown. Other
// rewards can also be asked for by name from configured actions. With TestMode on, rewards are
// given at once without a video. At most one reward waits for its video at a time.
#pragma once

#include <string>
#include <vector>

#include "kit/ads/RewardItem.h"
#include "platform/core/Component.h"

namespace kestra {

class Text;

class Kestra_RewardedItems : public Component {
  public:
    static constexpr const char* kNotAvailable = "Ad Not Available !";

    bool TestMode = true;
    Ref<Text> message;  // its parent object is the message box
    std::vector<InventoryRewards> inventoryRewards;
    std::vector<OtherRewards> otherRewards;
    RewardItem* currentReward = nullptr;  // the reward waiting for its video

    void Start() override;

    // Asks for every other reward named `rewardName` (exact match), in list order.
    void ShowRewardedVideo(const std::string& rewardName);
    // Asks for one reward of this component's lists.
    void ShowRewardedVideo(RewardItem& currentItem);

    void RewardedVideoCompleted(bool completed, const std::string& advertiser);
    void GiveReward();
    void ShowMessage(const std::string& value);

  private:
    InventoryRewards* AsInventoryReward(const RewardItem* item);

    bool videoPlaying_ = false;  // a video started by this panel has not reported back yet
    int videoShown_ = 0;         // videos this panel started; the latest is the one that pays
};

}  // namespace kestra
