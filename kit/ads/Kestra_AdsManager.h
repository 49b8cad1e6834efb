// The gateway through which screens request interstitial and banner ads. It initialises the
// advertising service before the first request, so that no screen has to. Holds no state.
#pragma once

#include <string>

#include "platform/services/AdvertisingService.h"

namespace kestra {

struct Kestra_AdsManager {
    // Shows an interstitial when one is ready; `SceneName` only goes into the log line. True
    // when one was shown. A request made while none is ready is dropped.
    static bool ShowInterstitial(const std::string& SceneName);
    static void ShowBanner(BannerPosition position);
    static void HideBanner();
};

}  // namespace kestra
