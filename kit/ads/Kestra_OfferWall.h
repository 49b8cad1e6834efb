// A one-off offer, shortly after its scene starts: watch a rewarded video for 100 coins. The
// panel shows only when a video is ready and only until one offer-wall video was completed in
// this run (GameManager.SessionAd). It relies on the advertising service having been
// initialised earlier in the run and never initialises it itself.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace kestra {

class Kestra_OfferWall : public Component {
  public:
    static constexpr int kRewardCoins = 100;
    static constexpr double kOfferDelaySeconds = 2;

    Ref<GameObject> OfferWall;  // the offer panel, with the button that starts the video

    void Start() override;

    // The watch button: plays a rewarded video when one is ready.
    void ShowRewardedVideo();

    Routine CheckRewardedVideo();
    void RewardedVideoCompleted(bool completed, const std::string& advertiser);
    static void GiveRewards();
};

}  // namespace kestra
