#include "kit/ads/Kestra_AdsManager.h"

#include "platform/core/Log.h"

namespace kestra {

namespace {
AdvertisingService& InitializedService() {
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    if (!ads.IsInitialized()) ads.Initialize();
    return ads;
}
}  // namespace

bool Kestra_AdsManager::ShowInterstitial(const std::string& SceneName) {
    AdvertisingService& ads = InitializedService();
    Log::Info("Init Ad:---- " + SceneName);
    if (!ads.IsInterstitialAvailable()) return false;
    ads.ShowInterstitial();
    return true;
}

void Kestra_AdsManager::ShowBanner(BannerPosition position) {
    InitializedService().ShowBanner(position, BannerKind::Standard);
}

void Kestra_AdsManager::HideBanner() {
    Engine::Get().Service<AdvertisingService>().HideBanner();
}

}  // namespace kestra
