/*
 * Drives the ads gateway and the advertising service behind it, both with a service that has no
 * ads and with a simulated one. Tests go through Kestra_AdsManager where the rules about won
 * levels and intervals matter, and straight to the service where loading, closing and rewards are
 * the subject. A simulated ad goes through a fixed cycle: initialise, wait for the load time,
 * show, close, load again. Time passes by stepping frames, counted as sixty to the second, so even
 * the three-minute interval needs no real waiting.
 */
#include <functional>

#include "kit/ads/Kestra_AdsManager.h"
#include "platform/input/Input.h"
#include "platform/services/AdvertisingOverlay.h"
#include "platform/services/AdvertisingSimulated.h"
#include "platform/ui/UiQuery.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class Ads : public SessionFixture {
  protected:
    // Fetched from the engine on each call, because tests start another engine halfway and a
    // reference kept from before would belong to the old one.
    AdvertisingService& Service() { return Engine::Get().Service<AdvertisingService>(); }

    // Runs `fn` during the next frame, at the point where button clicks are handled.
    void DuringNextFrame(std::function<void()> fn) {
        // The hook needs its own id to remove itself, but AddHook returns the id only after the
        // lambda exists, hence the capture by reference. This works because Steps(1) runs the hook
        // before the local goes out of scope. Without the removal, `fn` would run again in later
        // frames and the reference would dangle.
        int id = 0;
        id = engine_->AddHook(FramePhase::UiEvents, [this, &id, fn] {
            fn();
            engine_->RemoveHook(id);
        });
        Steps(1);
    }

    // Converts seconds to frames at sixty per second, drops any fraction and adds two spare
    // frames, so a wait ends just after the limit: 3 seconds become 182 frames.
    void WaitRealSeconds(double s) { Steps(static_cast<int>(s * 60) + 2); }
};

TEST_F(Ads, TheGatewayInitialisesTheServiceOnce) {
    EXPECT_FALSE(Service().IsInitialized());
    // No test code initialises the service here; the first call through the gateway does it, and
    // the two calls that follow must not repeat it.
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    EXPECT_TRUE(Service().IsInitialized());
    EXPECT_FALSE(Kestra_AdsManager::ShowInterstitial("Main Menu"));
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    EXPECT_EQ(Service().initializeCount(), 1);
}

TEST_F(Ads, InterstitialRequestWithNothingReadyIsDropped) {
    // With "none" no ad can ever be ready, and with "simulated" none has loaded yet. The request
    // is logged and initialises the service in both cases, but is not kept for later.
    for (const char* kind : {"none", "simulated"}) {
        SCOPED_TRACE(kind);
        StartEngine(kind);
        LogCapture log;
        EXPECT_FALSE(Kestra_AdsManager::ShowInterstitial("Loading Screen"));
        EXPECT_TRUE(log.Contains("Init Ad:---- Loading Screen"));
        EXPECT_EQ(Service().showing(), AdKind::None);
        EXPECT_EQ(Service().initializeCount(), 1);
    }
}

TEST_F(Ads, NoneNeverHasAnythingReady) {
    Kestra_AdsManager::HideBanner();  // before any banner: harmless
    Service().Initialize();
    WaitRealSeconds(10);
    EXPECT_FALSE(Service().IsInterstitialAvailable());
    EXPECT_FALSE(Service().IsRewardedVideoAvailable());
    bool called = false;
    // With no video to show, the callback must not run at all, not even to report failure. The
    // wait below gives a delayed call time to appear.
    Service().ShowRewardedVideo([&](bool, const std::string&) { called = true; });
    Kestra_AdsManager::ShowBanner(BannerPosition::Bottom);
    WaitRealSeconds(1);
    EXPECT_FALSE(called);
    EXPECT_FALSE(Service().bannerShown());
}

TEST_F(Ads, SimulatedInterstitialLoadsShowsClosesAndLoadsAgain) {
    StartEngine("simulated");
    WaitRealSeconds(2);
    EXPECT_FALSE(Service().IsInterstitialAvailable());  // nothing loads before initialise
    Service().Initialize();
    EXPECT_FALSE(Service().IsInterstitialAvailable());
    // The wait uses the simulation's default setting, so the test follows if the load time
    // changes.
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    ASSERT_TRUE(Service().IsInterstitialAvailable());

    // The gateway holds interstitials back until a level is won, so without this call the ready ad
    // would not be shown.
    Kestra_AdsManager::LevelWon();
    EXPECT_TRUE(Kestra_AdsManager::ShowInterstitial("Game Play - Level : 3"));
    EXPECT_EQ(Service().showing(), AdKind::Interstitial);
    EXPECT_NE(engine_->world().Find("Simulated Ad/Close"), nullptr);
    // The countdown belongs to rewarded videos; an interstitial has just the close button.
    EXPECT_EQ(engine_->world().Find("Simulated Ad/Panel/Countdown"), nullptr);
    EXPECT_FALSE(Service().IsInterstitialAvailable());
    EXPECT_FALSE(Kestra_AdsManager::ShowInterstitial("again"));
    DuringNextFrame([&] { Service().CloseAd(); });
    EXPECT_EQ(Service().showing(), AdKind::None);
    EXPECT_EQ(engine_->world().Find("Simulated Ad"), nullptr);
    EXPECT_FALSE(Service().IsInterstitialAvailable());  // used up: loading again
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    EXPECT_TRUE(Service().IsInterstitialAvailable());
}

// The pacing a player meets: nothing before the first won level (in this run or a saved one),
// then at most one interstitial per interval of real time, however often screens ask.
TEST_F(Ads, InterstitialsWaitForAWonLevelAndKeepTheirInterval) {
    StartEngine("simulated");
    Service().Initialize();
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    ASSERT_TRUE(Service().IsInterstitialAvailable());
    LogCapture log;
    // An ad is ready at this point, so the refusal comes from the missing win and not from
    // loading.
    EXPECT_FALSE(Kestra_AdsManager::ShowInterstitial("Main Menu"));
    EXPECT_TRUE(log.Contains("Interstitial held back: no level won yet"));
    EXPECT_EQ(Service().showing(), AdKind::None);

    Kestra_AdsManager::LevelWon();
    EXPECT_TRUE(Kestra_AdsManager::ShowInterstitial("Game Play - Level : 1"));
    DuringNextFrame([&] { Service().CloseAd(); });
    // Lets the next ad load first, so that the refusal below can only come from the interval.
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    ASSERT_TRUE(Service().IsInterstitialAvailable());
    EXPECT_FALSE(Kestra_AdsManager::ShowInterstitial("Main Menu")) << "too soon after the last one";
    EXPECT_TRUE(log.Contains("Interstitial held back: the last one was shown"));
    EXPECT_EQ(Kestra_AdsManager::IntervalSeconds(), 180);
    // Waits the full 180 seconds on top of the load time already spent, so the interval since the
    // last showing has certainly passed.
    WaitRealSeconds(Kestra_AdsManager::IntervalSeconds());
    EXPECT_TRUE(Kestra_AdsManager::ShowInterstitial("Loading Screen"));
}

TEST_F(Ads, ALevelWonInAnEarlierRunAllowsInterstitials) {
    InitializeSession();
    // Unlocking level 2 stands for having won level 1. The second run never calls LevelWon, so its
    // permission has to come from the saved progress, which InitializeSession loads.
    Kestra_ModeManager::Instance()->UpdateUnlockLevels("Default", 2);
    Kestra_SaveLoad::SaveProgress();
    StartEngine("simulated");
    InitializeSession();
    Service().Initialize();
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    EXPECT_TRUE(Kestra_AdsManager::ShowInterstitial("Main Menu"));
}

// How long a video is watched before it is closed, and whether that should count as completed.
struct RewardedCase {
    const char* name;
    double watchSeconds;
    bool completed;
};

TEST_F(Ads, RewardedVideoReportsCompletionOneFrameAfterTheClose) {
    const RewardedCase cases[] = {
        {"closed at once", 0, false}, {"closed before the end", 3, false}, {"watched to the end", 5.1, true}};
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine("simulated");
        Service().Initialize();
        WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
        ASSERT_TRUE(Service().IsRewardedVideoAvailable());

        int calls = 0;
        // Starts as the opposite of the expected value, so the comparison below cannot pass by the
        // variable's initial value.
        bool completed = !c.completed;
        std::string advertiser;
        Service().ShowRewardedVideo([&](bool done, const std::string& who) {
            ++calls;
            completed = done;
            advertiser = who;
        });
        EXPECT_EQ(Service().showing(), AdKind::RewardedVideo);
        EXPECT_GT(Service().rewardedSecondsLeft(), 4.9);
        // Steps exact frame counts without the spare ones of WaitRealSeconds: 3 seconds are 180
        // frames, and 5.1 seconds are 306, just past the 300 of a five-second video. For 0 no
        // frame is stepped, and the close comes in the very next one.
        if (c.watchSeconds > 0) Steps(static_cast<int>(c.watchSeconds * 60));
        DuringNextFrame([&] { Service().CloseAd(); });
        // The close only queues the result; the callback runs one frame later, after the click
        // handling that closed the ad is over.
        EXPECT_EQ(calls, 0);  // not in the frame of the close
        Steps(1);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(advertiser, "Simulated");
        // Three more frames show that the result is delivered once and not repeated.
        Steps(3);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(Service().IsRewardedVideoAvailable());
    }
}

TEST_F(Ads, RewardedVideoRunsItsActionWhileTheGameIsFrozen) {
    StartEngine("simulated");
    Service().Initialize();
    // Frozen before the ad loads, so loading, the countdown and the delivery of the result must
    // all work without game time.
    engine_->time().timeScale = 0;
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    ASSERT_TRUE(Service().IsRewardedVideoAvailable());
    bool completed = false;
    Service().ShowRewardedVideo([&](bool done, const std::string&) { completed = done; });
    WaitRealSeconds(AdvertisingSimulated::Settings{}.rewardedSeconds);
    DuringNextFrame([&] { Service().CloseAd(); });
    Steps(1);
    EXPECT_TRUE(completed);
}

TEST_F(Ads, BannerShowsAtTheChosenEdgeUntilHidden) {
    StartEngine("simulated");
    // The banner is requested before the service has loaded anything. The request is remembered
    // and takes effect once the load time is over.
    Kestra_AdsManager::ShowBanner(BannerPosition::Bottom);
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    EXPECT_EQ(Service().bannerShown(), BannerPosition::Bottom);
    // With a banner already up, moving it to the other edge takes effect at once, with no new
    // loading time.
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    EXPECT_EQ(Service().bannerShown(), BannerPosition::Top);
    Kestra_AdsManager::HideBanner();
    EXPECT_FALSE(Service().bannerShown());
    // Hiding a banner that is already hidden must change nothing.
    Kestra_AdsManager::HideBanner();
    EXPECT_FALSE(Service().bannerShown());
}

// The placeholder over the game: the player closes it with its button, like a real ad.
TEST_F(Ads, PlaceholderCoversTheScreenAndItsButtonClosesTheAd) {
    StartEngine("simulated");
    Service().Initialize();
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    bool completed = false;
    int calls = 0;
    Service().ShowRewardedVideo([&](bool done, const std::string&) {
        ++calls;
        completed = done;
    });
    // One frame for the placeholder to be laid out before its rectangle is measured. The countdown
    // still has to read 5 afterwards, not 4.
    Steps(1);
    GameObject* panel = engine_->world().Find("Simulated Ad/Panel");
    ASSERT_NE(panel, nullptr);
    auto screen = ui::ScreenRect(panel);
    ASSERT_TRUE(screen);
    EXPECT_NEAR(screen->width, 1280, 1);
    EXPECT_NEAR(screen->height, 720, 1);
    EXPECT_EQ(ui::TextOf(engine_->world().Find("Simulated Ad/Panel/Countdown")), "Reward in 5");
    WaitRealSeconds(AdvertisingSimulated::Settings{}.rewardedSeconds);
    EXPECT_EQ(ui::TextOf(engine_->world().Find("Simulated Ad/Panel/Countdown")),
              "Reward earned: close the video");

    GameObject* close = engine_->world().Find("Simulated Ad/Close");
    ASSERT_NE(close, nullptr);
    Vec2 at = ui::ScreenRect(close)->center();
    // Checks that nothing lies over the button at its centre; otherwise the click below would land
    // on something else.
    ASSERT_TRUE(ui::IsTopmostInteractableAt(close, at));
    auto& input = engine_->Service<InputState>();
    input.QueuePointerPosition(at);
    // Press and release go into separate frames, and the click counts on the release. The result
    // then follows a frame later, as it does when the service is closed directly.
    input.QueueButton(0, true);
    Steps(1);
    input.QueueButton(0, false);
    Steps(1);  // the click closes the ad
    EXPECT_EQ(Service().showing(), AdKind::None);
    EXPECT_EQ(calls, 0);
    Steps(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
    EXPECT_EQ(engine_->world().Find("Simulated Ad"), nullptr);
}

// Screen coordinates grow upwards: at the top edge the strip's yMax is the screen height of 720,
// and at the bottom edge its y is 0.
TEST_F(Ads, BannerStripSitsAtItsEdge) {
    StartEngine("simulated");
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    WaitRealSeconds(AdvertisingSimulated::Settings{}.loadSeconds);
    auto strip = ui::ScreenRect(engine_->world().Find("Simulated Banner/Strip"));
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->yMax(), 720, 1);
    EXPECT_NEAR(strip->width, 1280, 1);

    Kestra_AdsManager::ShowBanner(BannerPosition::Bottom);
    // The move needs frames to reach the layout, so the strip is looked up and measured again
    // afterwards.
    Steps(2);
    strip = ui::ScreenRect(engine_->world().Find("Simulated Banner/Strip"));
    ASSERT_TRUE(strip);
    EXPECT_NEAR(strip->y, 0, 1);

    Kestra_AdsManager::HideBanner();
    Steps(1);
    EXPECT_EQ(engine_->world().Find("Simulated Banner"), nullptr);
}

TEST_F(Ads, UnknownKindFallsBackToNoAdsWithAnError) {
    LogCapture log;
    // An unknown kind still yields a usable service, which behaves like the one without ads. The
    // error names the rejected kind, so a wrong setting can be found in the log.
    auto service = AdvertisingService::Create("network");
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("network"));
    service->Initialize();
    EXPECT_FALSE(service->IsInterstitialAvailable());
}

}  // namespace
}  // namespace kestra::test
