// The advertising service without ads: nothing is ever ready, nothing is shown.
#pragma once

#include "platform/services/AdvertisingService.h"

namespace kestra {

class AdvertisingNone : public AdvertisingService {
  public:
    bool IsInterstitialAvailable() const override { return false; }
    void ShowInterstitial(ClosedAction) override {}
    bool IsRewardedVideoAvailable() const override { return false; }
    void ShowRewardedVideo(RewardedAction) override {}
    void ShowBanner(BannerPosition, BannerKind) override {}
    void HideBanner() override {}

  protected:
    void StartLoading() override {}
};

}  // namespace kestra
