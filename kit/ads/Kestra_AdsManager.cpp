/*
 * Decides whether an interstitial may be shown and passes banner calls on to the advertising
 * service. ShowInterstitial puts a request through three gates in order: a level won in this run
 * or in the save, enough time since the last interstitial, and an ad that is ready. Its pacing
 * state is one InterstitialPacing object, shared with LevelWon and IntervalSeconds.
 */
#include "kit/ads/Kestra_AdsManager.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "kit/session/EngineSingleton.h"
#include "kit/session/SaveData.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Log.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {
// What the pacing remembers for the run.
struct InterstitialPacing {
    bool levelWon = false;
    std::optional<double> lastShownAt;  // real time of the last interstitial shown
    std::optional<double> interval;     // the setting, read once
};

AdvertisingService& InitializedService() {
    AdvertisingService& ads = Engine::Get().Service<AdvertisingService>();
    if (!ads.IsInitialized()) ads.Initialize();
    return ads;
}

// A saved mode past its first level means a level was won in an earlier run.
bool SavedLevelWon() {
    const std::shared_ptr<SaveData>& save = SaveData::Instance();
    // With no save record or no mode list, nothing counts as won, so interstitials wait for
    // LevelWon.
    if (!save || !save->modesData) return false;
    for (const Modes_Data& mode : *save->modesData)
        if (mode.unlockedLevels > 1) return true;
    return false;
}

double NowSeconds() {
    // Unscaled time ignores the time scale, so freezing the game does not lengthen the wait
    // between interstitials.
    return Engine::Get().time().unscaledTime;
}
}  // namespace

double Kestra_AdsManager::IntervalSeconds() {
    InterstitialPacing& pacing = EngineSingletonOf<InterstitialPacing>();
    if (pacing.interval) return *pacing.interval;
    const std::string text = Engine::Get().content().Setting("interstitialIntervalSeconds");
    double value = kDefaultIntervalSeconds;
    if (!text.empty()) {
        double parsed = 0;
        // Zero is accepted and removes the wait; a negative value or unreadable text falls back to
        // the default with a warning.
        if (ParseDouble(text, parsed) && parsed >= 0)
            value = parsed;
        else
            Log::Warning("settings.json: 'interstitialIntervalSeconds' is not a number of seconds ('" + text +
                         "'), using " + std::to_string(static_cast<int>(kDefaultIntervalSeconds)));
    }
    // Kept after the first reading, so the warning is not repeated and a later change of the
    // setting has no effect.
    pacing.interval = value;
    return value;
}

void Kestra_AdsManager::LevelWon() {
    EngineSingletonOf<InterstitialPacing>().levelWon = true;
}

bool Kestra_AdsManager::ShowInterstitial(const std::string& SceneName) {
    AdvertisingService& ads = InitializedService();
    Log::Info("Init Ad:---- " + SceneName);
    InterstitialPacing& pacing = EngineSingletonOf<InterstitialPacing>();
    if (!pacing.levelWon && !SavedLevelWon()) {
        Log::Info("Interstitial held back: no level won yet");
        return false;
    }
    // With an interval of 180 and an interstitial shown at 100 s, a request at 279 s is held back
    // and one at 280 s passes.
    if (pacing.lastShownAt && NowSeconds() - *pacing.lastShownAt < IntervalSeconds()) {
        Log::Info("Interstitial held back: the last one was shown " +
                  std::to_string(static_cast<int>(NowSeconds() - *pacing.lastShownAt)) + " s ago");
        return false;
    }
    // Returning here leaves lastShownAt alone, so a request that found no ad does not restart the
    // wait.
    if (!ads.IsInterstitialAvailable()) return false;
    ads.ShowInterstitial();
    pacing.lastShownAt = NowSeconds();
    return true;
}

void Kestra_AdsManager::ShowBanner(BannerPosition position) {
    InitializedService().ShowBanner(position, BannerKind::Standard);
}

void Kestra_AdsManager::HideBanner() {
    Engine::Get().Service<AdvertisingService>().HideBanner();
}

}  // namespace kestra
