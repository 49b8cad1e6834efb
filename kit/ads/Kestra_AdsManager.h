// The gateway through which screens request interstitial and banner ads. It initialises the
// advertising service before the first request, so that no screen has to, and paces the
// interstitials: none before the player has won a level, and at most one in every
// "interstitialIntervalSeconds" (a setting; 180 when absent) of the run's real time.
#pragma once

#include <string>

#include "platform/services/AdvertisingService.h"

namespace kestra {

struct Kestra_AdsManager {
    static constexpr double kDefaultIntervalSeconds = 180;

    // Shows an interstitial when one is ready and the pacing allows one; `SceneName` only goes
    // into the log line. True when one was shown. A request made while none is ready, or held
    // back by the pacing, is dropped.
    static bool ShowInterstitial(const std::string& SceneName);
    static void ShowBanner(BannerPosition position);
    static void HideBanner();

    // A level was won in this run: interstitials may follow from now on.
    static void LevelWon();
    // Seconds that must pass between two interstitials (the setting, or the default when it is
    // absent or not a positive number).
    static double IntervalSeconds();
};

}  // namespace kestra
