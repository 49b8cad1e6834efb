/*
 * Offers coins for watching a rewarded video. Start hides the panel and, unless SessionAd is
 * already set, starts a routine that reveals it after a delay if a video is ready. When the video
 * closes, the callback goes through the component while it still exists, or pays without it
 * otherwise; both ways log the outcome and pay only for a completed video.
 */
#include "kit/ads/Kestra_OfferWall.h"

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/ads/RewardedVideoLog.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
#include "platform/services/AdvertisingService.h"

namespace kestra {

namespace {
// What a completed video earns, paid even when the offer's scene is gone by the time the video
// reports back: the player watched it.
void Rewarded() {
    // Start reads this flag, so later scenes of the run do not make the offer again.
    GameManager::Instance().SessionAd = true;
    Kestra_AdsManager::HideBanner();
}
}  // namespace

void Kestra_OfferWall::Start() {
    GameObject* panel = OfferWall.Get();
    if (!panel) return;
    panel->SetActive(false);
    if (!GameManager::Instance().SessionAd) StartCoroutine(CheckRewardedVideo());
}

Routine Kestra_OfferWall::CheckRewardedVideo() {
    co_await Seconds(kOfferDelaySeconds);
    // Availability is tested once, after the delay; a video that becomes ready later does not
    // bring the panel up.
    if (Engine::Get().Service<AdvertisingService>().IsRewardedVideoAvailable()) {
        if (GameObject* panel = OfferWall.Get()) panel->SetActive(true);
    } else {
        Log::Info("Rewarded Video Not Available !");
    }
}

void Kestra_OfferWall::ShowRewardedVideo() {
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    if (!ads.IsRewardedVideoAvailable()) return;
    // The video can outlast the scene, so the callback holds a Ref and tests it rather than
    // keeping a bare pointer to this component.
    Ref<Kestra_OfferWall> self(this);
    ads.ShowRewardedVideo([self](bool completed, const std::string& advertiser) {
        if (Kestra_OfferWall* me = self.Get()) {
            me->RewardedVideoCompleted(completed, advertiser);
            return;
        }
        LogRewardedVideoClosed(completed, advertiser);
        if (!completed) return;
        Rewarded();
        GiveRewards();
    });
}

void Kestra_OfferWall::RewardedVideoCompleted(bool completed, const std::string& advertiser) {
    LogRewardedVideoClosed(completed, advertiser);
    if (!completed) return;
    Rewarded();
    if (GameObject* panel = OfferWall.Get()) panel->SetActive(false);
    GiveRewards();
}

void Kestra_OfferWall::GiveRewards() {
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        inventory->AddCoin(kRewardCoins);
    else
        Log::Error("Kestra_OfferWall: no inventory to add " + std::to_string(kRewardCoins) + " coins to");
}

}  // namespace kestra
