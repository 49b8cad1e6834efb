// A local stand-in ad network. After Initialize, an interstitial and a rewarded video each
// become ready after `loadSeconds` of real time (ads are shown while the game may be frozen).
// Showing one puts it on the screen until CloseAd; a rewarded video counts down
// `rewardedSeconds` of real time, and closing it before the end reports completed = false,
// after it completed = true, advertiser "Simulated". A shown ad loads again before it is ready
// again. A banner shows at its edge once loaded, until hidden. What shows is drawn by
// AdvertisingOverlay; its close button is the player's way out.
#pragma once

#include <vector>

#include "platform/services/AdvertisingOverlay.h"
#include "platform/services/AdvertisingService.h"

namespace kestra {

struct SimulatedAdSettings {
    double loadSeconds = 1.0;      // real seconds from a load's start until the ad is ready
    double rewardedSeconds = 5.0;  // real seconds a rewarded video must be watched
};

class AdvertisingSimulated : public AdvertisingService {
  public:
    using Settings = SimulatedAdSettings;
    static constexpr const char* kAdvertiser = "Simulated";

    explicit AdvertisingSimulated(Settings settings = {});
    ~AdvertisingSimulated() override;

    Settings& settings() { return settings_; }

    bool IsInterstitialAvailable() const override;
    void ShowInterstitial(ClosedAction closed) override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(RewardedAction completed) override;
    void ShowBanner(BannerPosition position, BannerKind kind) override;
    void HideBanner() override;

    AdKind showing() const override { return showing_; }
    double rewardedSecondsLeft() const override;
    std::optional<BannerPosition> bannerShown() const override;
    void CloseAd() override;

  protected:
    void StartLoading() override;

  private:
    struct Slot {
        bool loading = false;
        double readyAt = 0;  // real time
    };
    static double Now();
    static bool Ready(const Slot& s);
    void Load(Slot& s);
    void RunDueActions();
    void UpdateOverlay();

    Settings settings_;
    Slot interstitial_;
    Slot rewarded_;
    Slot banner_;
    std::optional<BannerPosition> bannerWanted_;
    AdKind showing_ = AdKind::None;
    double rewardedEndsAt_ = 0;
    ClosedAction closed_;
    RewardedAction rewardedDone_;
    struct Pending {
        int64_t frame;  // runs in the first frame after this one
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    AdvertisingOverlay overlay_;
    Engine* engine_ = nullptr;
    int hook_ = 0;
};

}  // namespace kestra
