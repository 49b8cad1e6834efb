// The advertising service: interstitial, banner and rewarded-video ads. One per engine, made
// with the engine by the kind it was started with ("none": nothing is ever ready;
// "simulated": a local stand-in network). Main thread only; completion actions run on the main
// thread, one frame after the ad closed. No network is ever used.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Engine.h"

namespace kestra {

enum class BannerPosition { Top, Bottom };
enum class BannerKind { Standard };
enum class AdKind { None, Interstitial, RewardedVideo };

class AdvertisingService : public EngineService {
  public:
    using ClosedAction = std::function<void()>;
    using RewardedAction = std::function<void(bool completed, const std::string& advertiser)>;

    // The engine makes its service at construction from EngineOptions::ads
    // (engine.Service<AdvertisingService>()).
    // Makes the service of the given kind ("none" or "simulated"); unknown kinds give "none"
    // with an error logged.
    static std::unique_ptr<AdvertisingService> Create(const std::string& kind);

    // False until Initialize is first called, true from that call on. No side effects.
    bool IsInitialized() const { return initialized_; }
    // Sets the flag at once and starts loading ads.
    void Initialize();
    // How often Initialize was called (tests: the gateway initialises exactly once).
    int initializeCount() const { return initializeCount_; }

    virtual bool IsInterstitialAvailable() const = 0;
    // Covers the screen until closed; nothing happens when none is ready.
    virtual void ShowInterstitial(ClosedAction closed = {}) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    // Plays a video; `completed` runs once, one frame after the close, with completed = true
    // only when it was watched to the end. Nothing happens when none is ready.
    virtual void ShowRewardedVideo(RewardedAction completed) = 0;
    // A banner at the edge, once loaded, until hidden.
    virtual void ShowBanner(BannerPosition position, BannerKind kind = BannerKind::Standard) = 0;
    virtual void HideBanner() = 0;

    // What is on the screen now (tests, scripts and the placeholder drawing).
    virtual AdKind showing() const { return AdKind::None; }
    // Seconds of the rewarded video still to watch; 0 when none is playing.
    virtual double rewardedSecondsLeft() const { return 0; }
    // The banner's edge while one is on the screen.
    virtual std::optional<BannerPosition> bannerShown() const { return std::nullopt; }
    // The player's close button on a full-screen ad; nothing when none is showing.
    virtual void CloseAd() {}

  protected:
    virtual void StartLoading() = 0;

  private:
    bool initialized_ = false;
    int initializeCount_ = 0;
};

}  // namespace kestra
