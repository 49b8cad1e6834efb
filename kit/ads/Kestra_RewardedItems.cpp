/*
 * Ties reward entries to rewarded videos. A button press or a request by name stores the entry in
 * currentReward and starts a video, whose callback leads through RewardedVideoCompleted to
 * GiveReward. That pays the entry, runs its actions, shows its message and clears currentReward.
 * The flag videoPlaying_ and the counter videoShown_ decide whether a new video may start and
 * which callback may pay.
 */
#include "kit/ads/Kestra_RewardedItems.h"

#include "kit/ads/MessageBox.h"
#include "kit/ads/RewardedVideoLog.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/AdvertisingService.h"
#include "platform/ui/Button.h"

namespace kestra {

void Kestra_RewardedItems::Start() {
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    if (!ads.IsInitialized()) ads.Initialize();
    Ref<Kestra_RewardedItems> self(this);
    auto wire = [&](RewardItem& r) {
        Button* button = r.rewardButton.Get();
        if (!button) return false;
        // The listener keeps the address of the list entry, so neither reward list may grow,
        // shrink or be reordered once Start has run.
        button->onClick.AddListener([self, item = &r] {
            if (Kestra_RewardedItems* me = self.Get()) me->ShowRewardedVideo(*item);
        });
        return true;
    };
    for (size_t i = 0; i < inventoryRewards.size(); ++i)
        if (!wire(inventoryRewards[i]))
            Log::Error("Kestra_RewardedItems on '" + gameObject()->name + "': inventory reward " +
                       std::to_string(i) + " has no rewardButton");
    // The result is ignored here because an entry without a button can still be requested by name.
    for (OtherRewards& r : otherRewards) wire(r);
}

void Kestra_RewardedItems::ShowRewardedVideo(const std::string& rewardName) {
    // The loop does not stop at the first match: in TestMode, entries sharing a name are all paid,
    // one after another.
    for (OtherRewards& r : otherRewards)
        if (r.name == rewardName) ShowRewardedVideo(r);
}

void Kestra_RewardedItems::ShowRewardedVideo(RewardItem& currentItem) {
    currentReward = &currentItem;
    if (TestMode) {
        GiveReward();
        return;
    }
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    // A request while this panel's video plays replaces the reward that video will pay. Once
    // no video is on the screen any more, a video that closed without reporting back no
    // longer blocks the offers.
    if (videoPlaying_ && (ads.showing() == AdKind::RewardedVideo || !ads.IsRewardedVideoAvailable())) return;
    videoPlaying_ = false;
    if (ads.IsRewardedVideoAvailable()) {
        // Flag and number are set before the call, so they are already right if the callback runs
        // inside it.
        videoPlaying_ = true;
        // If video 1 is still unreported when video 2 starts, videoShown_ is 2, so the late
        // callback carrying 1 is logged and pays nothing.
        const int video = ++videoShown_;
        Ref<Kestra_RewardedItems> self(this);
        ads.ShowRewardedVideo([self, video](bool completed, const std::string& advertiser) {
            // Only the latest video pays; one that reports back late is only logged.
            Kestra_RewardedItems* me = self.Get();
            if (me && me->videoShown_ == video)
                me->RewardedVideoCompleted(completed, advertiser);
            else
                LogRewardedVideoClosed(completed, advertiser);
        });
        return;
    }
    ShowMessage(kNotAvailable);
    currentReward = nullptr;
}

void Kestra_RewardedItems::RewardedVideoCompleted(bool completed, const std::string& advertiser) {
    videoPlaying_ = false;
    LogRewardedVideoClosed(completed, advertiser);
    if (completed) GiveReward();
}

void Kestra_RewardedItems::GiveReward() {
    // The pointer is cleared once a reward is given, so a repeated call pays nothing.
    if (!currentReward) return;
    RewardItem* reward = currentReward;
    Log::Info("Rewarded Video Completed !");
    // Items are added before AfterReward runs, so its actions see the new amounts.
    if (InventoryRewards* inv = AsInventoryReward(reward)) {
        if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
            inventory->UpdateItem(ToString(inv->item), inv->amount);
        else
            Log::Error("Kestra_RewardedItems: no inventory to add " + ToString(inv->item) + " to");
    }
    reward->AfterReward.Invoke();
    ShowMessage(reward->message);
    currentReward = nullptr;
}

void Kestra_RewardedItems::ShowMessage(const std::string& value) {
    ShowInMessageBox(message.Get(), "Kestra_RewardedItems on '" + gameObject()->name + "'", value);
}

InventoryRewards* Kestra_RewardedItems::AsInventoryReward(const RewardItem* item) {
    // RewardItem has no virtual functions to tell the kinds apart at run time, so an entry counts
    // as an inventory reward when its address is that of an element of inventoryRewards.
    for (InventoryRewards& r : inventoryRewards)
        if (&r == item) return &r;
    return nullptr;
}

}  // namespace kestra
