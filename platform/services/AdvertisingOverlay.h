// What the simulated ad network puts on the screen: a full-screen placeholder over the game
// with a close button (a rewarded video adds a countdown label), and a banner strip at the top
// or bottom edge. Built from the user-interface widgets as persistent objects, so that a scene
// load while an ad shows does not remove it; scripts reach the button as "Simulated Ad/Close".
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Object.h"
#include "platform/services/AdvertisingService.h"

namespace kestra {

class GameObject;
class Text;

class AdvertisingOverlay {
  public:
    static constexpr const char* kAdName = "Simulated Ad";
    static constexpr const char* kBannerName = "Simulated Banner";

    // Shows the full-screen placeholder; `close` runs when its close button is pressed.
    void ShowFullScreen(AdKind kind, std::function<void()> close);
    // Writes the rewarded video's countdown (seconds left; 0: the reward is earned).
    void SetCountdown(double secondsLeft);
    void HideFullScreen();

    // The banner strip at that edge, or none.
    void SetBanner(std::optional<BannerPosition> position);

  private:
    Ref<GameObject> ad_;
    Ref<Text> countdown_;
    Ref<GameObject> banner_;
    std::optional<BannerPosition> bannerPosition_;
    int shownSeconds_ = -1;
};

}  // namespace kestra
