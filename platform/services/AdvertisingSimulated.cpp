/*
 * Simulates an ad network with timers on the engine's unscaled clock. Each kind of ad has a slot
 * that loads for a set time; showing a full-screen ad empties its slot, and closing it starts the
 * next load. A frame hook runs the completion actions queued by CloseAd and then brings the
 * overlay up to date. One full-screen ad shows at a time, tracked by showing_.
 */
#include "platform/services/AdvertisingSimulated.h"

#include <algorithm>

namespace kestra {

AdvertisingSimulated::AdvertisingSimulated(Settings settings) : settings_(settings), engine_(&Engine::Get()) {
    hook_ = engine_->AddHook(FrameStep::AdSimulation, [this] {
        // Actions run first, so an ad or banner they change is already right in the overlay update
        // of the same frame.
        RunDueActions();
        UpdateOverlay();
    });
}

AdvertisingSimulated::~AdvertisingSimulated() {
    // The hook captures `this` and must not outlive it. engine_ is touched only while it is still
    // the current engine.
    if (Engine::Current() == engine_) engine_->RemoveHook(hook_);
}

double AdvertisingSimulated::Now() {
    return Engine::Get().time().unscaledTime;
}

bool AdvertisingSimulated::Ready(const Slot& s) {
    // `loading` stays true after the ad is ready: a load begun at 10 with loadSeconds 1 is ready
    // from 11 until the slot is used.
    return s.loading && Now() >= s.readyAt;
}

void AdvertisingSimulated::Load(Slot& s) {
    s.loading = true;
    s.readyAt = Now() + settings_.loadSeconds;
}

void AdvertisingSimulated::StartLoading() {
    // A slot already loading or ready keeps its time, so a repeated Initialize does not delay it.
    if (!interstitial_.loading) Load(interstitial_);
    if (!rewarded_.loading) Load(rewarded_);
}

bool AdvertisingSimulated::IsInterstitialAvailable() const {
    return IsInitialized() && showing_ == AdKind::None && Ready(interstitial_);
}

bool AdvertisingSimulated::IsRewardedVideoAvailable() const {
    return IsInitialized() && showing_ == AdKind::None && Ready(rewarded_);
}

void AdvertisingSimulated::ShowInterstitial(ClosedAction closed) {
    if (!IsInterstitialAvailable()) return;
    interstitial_.loading = false;  // used up: loads again after the close
    showing_ = AdKind::Interstitial;
    closed_ = std::move(closed);
    // The close button takes the same path as a CloseAd call from code.
    overlay_.ShowFullScreen(showing_, [this] { CloseAd(); });
}

void AdvertisingSimulated::ShowRewardedVideo(RewardedAction completed) {
    if (!IsRewardedVideoAvailable()) return;
    rewarded_.loading = false;
    showing_ = AdKind::RewardedVideo;
    rewardedEndsAt_ = Now() + settings_.rewardedSeconds;
    rewardedDone_ = std::move(completed);
    overlay_.ShowFullScreen(showing_, [this] { CloseAd(); });
    // Fills the label at once rather than at the next frame hook.
    overlay_.SetCountdown(settings_.rewardedSeconds);
}

double AdvertisingSimulated::rewardedSecondsLeft() const {
    return showing_ == AdKind::RewardedVideo ? std::max(0.0, rewardedEndsAt_ - Now()) : 0.0;
}

void AdvertisingSimulated::CloseAd() {
    // Actions are stamped with the closing frame: closed in frame 100, they run in frame 101.
    int64_t frame = engine_->time().frameCount;
    if (showing_ == AdKind::Interstitial) {
        if (closed_) pending_.push_back({frame, std::move(closed_)});
        // A moved-from std::function has an unspecified state, so it is cleared explicitly.
        closed_ = nullptr;
        Load(interstitial_);
    } else if (showing_ == AdKind::RewardedVideo) {
        // Decided at the moment of closing and captured by value, because the action runs a frame
        // later, when more time has passed.
        bool completed = Now() >= rewardedEndsAt_;
        if (rewardedDone_)
            pending_.push_back(
                {frame, [fn = std::move(rewardedDone_), completed] { fn(completed, kAdvertiser); }});
        rewardedDone_ = nullptr;
        Load(rewarded_);
    }
    // Also reached with no ad showing, where it changes nothing and queues no action.
    showing_ = AdKind::None;
    overlay_.HideFullScreen();
}

void AdvertisingSimulated::ShowBanner(BannerPosition position, BannerKind) {
    if (!IsInitialized()) return;
    bannerWanted_ = position;
    // The banner slot is never emptied, so after its first load a hidden banner returns without
    // waiting, and asking for the other edge just moves it.
    if (!banner_.loading) Load(banner_);
}

void AdvertisingSimulated::HideBanner() {
    bannerWanted_.reset();
    overlay_.SetBanner(std::nullopt);
}

void AdvertisingSimulated::UpdateOverlay() {
    if (showing_ == AdKind::RewardedVideo) overlay_.SetCountdown(rewardedSecondsLeft());
    overlay_.SetBanner(bannerShown());
}

std::optional<BannerPosition> AdvertisingSimulated::bannerShown() const {
    // Nothing while the banner still loads, even though one is wanted.
    return bannerWanted_ && Ready(banner_) ? bannerWanted_ : std::nullopt;
}

void AdvertisingSimulated::RunDueActions() {
    int64_t frame = engine_->time().frameCount;
    // Due actions are moved out before any runs, because an action may call CloseAd, which adds to
    // pending_ and would invalidate the iterator.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame < frame) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // An action may show the next ad or close one; those wait for their own frame.
    for (auto& p : due) p.fn();
}

}  // namespace kestra
