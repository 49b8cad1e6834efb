/*
 * Checks when the rewarded-video offer opens, when it pays and when it keeps quiet, on a simulated
 * advertising service. For an offer to appear, the service has to be initialised and loaded first,
 * then a visit builds the component and its panel, and then the offer delay has to pass. Waits are
 * made by stepping frames, so no test depends on real time. The session's SessionAd flag links the
 * tests: it is set by a completed offer video, blocks the offer for the rest of the run and is
 * clear again after a restart, while the coins survive through the save.
 */
#include <string>

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/ads/Kestra_OfferWall.h"
#include "kit/ads/Kestra_RewardedItems.h"
#include "platform/core/GameObject.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/AdvertisingSimulated.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class OfferWall : public SessionFixture {
  protected:
    void SetUp() override {
        SessionFixture::SetUp();
        StartEngine("simulated");
        StartSession();
    }

    // A scene visit: the offer component and its panel, started in the next frame.
    Kestra_OfferWall* Visit() {
        // The previous visit is removed first, so its component cannot open an offer of its own
        // during the new wait.
        if (holder) engine_->world().DestroyImmediate(holder);
        holder = engine_->world().CreateObject("OfferWallHolder");
        panel = engine_->world().CreateObject("OfferWall", &holder->transform());
        wall = holder->AddComponent<Kestra_OfferWall>();
        // Assigned before the first step, so the component already has its panel when it starts.
        wall->OfferWall = panel;
        Steps(1);
        return wall;
    }

    void ServiceReady() {
        Engine::Get().Service<AdvertisingService>().Initialize();
        // The extra 0.05 seconds puts the wait just past the load time, so a video is available on
        // return.
        Seconds(AdvertisingSimulated::Settings{}.loadSeconds + 0.05);
    }
    // Converts seconds to frames at 60 per second. The cast cuts off fractions, so one more frame
    // makes sure the whole time has passed: 0.2 seconds gives 12 + 1 = 13 frames.
    void Seconds(double s) { Steps(static_cast<int>(s * 60) + 1); }
    void Watch(double seconds) {
        Seconds(seconds);
        Engine::Get().Service<AdvertisingService>().CloseAd();
        Steps(2);  // the completion arrives one frame after the close
    }
    // A little longer than the simulated video, so that closing it afterwards counts as completed.
    static constexpr double kWholeVideo = AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1;

    GameObject* holder = nullptr;
    GameObject* panel = nullptr;
    Kestra_OfferWall* wall = nullptr;
};

TEST_F(OfferWall, NeverInitialisesTheServiceItself) {
    LogCapture log;
    Visit();
    EXPECT_FALSE(panel->activeSelf());
    // ServiceReady is left out here, so the wait runs out with no video to offer.
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 2);
    EXPECT_FALSE(Engine::Get().Service<AdvertisingService>().IsInitialized());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(log.Contains("Rewarded Video Not Available !"));
    wall->ShowRewardedVideo();
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().showing(), AdKind::None);
}

TEST_F(OfferWall, OffersAfterTwoSecondsAndPaysOncePerRun) {
    ServiceReady();
    // The banner is put up beforehand so that its removal after the reward can be seen.
    Kestra_AdsManager::ShowBanner(BannerPosition::Top);
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds - 0.1);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(0.2);
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_EQ(Engine::Get().Service<AdvertisingService>().bannerShown(), BannerPosition::Top);

    wall->ShowRewardedVideo();
    ASSERT_EQ(Engine::Get().Service<AdvertisingService>().showing(), AdKind::RewardedVideo);
    LogCapture log;
    Watch(kWholeVideo);
    EXPECT_TRUE(log.Contains("Closed rewarded from: Simulated -> Completed True"));
    EXPECT_TRUE(Session().SessionAd);
    EXPECT_FALSE(Engine::Get().Service<AdvertisingService>().bannerShown());
    EXPECT_FALSE(panel->activeSelf());
    // The purse starts at 500 coins, so the reward is 100.
    EXPECT_EQ(Inventory().Coins(), 600);
    EXPECT_NE(ReadSave().find("600"), std::string::npos);

    // Another visit in the same run offers nothing.
    Seconds(AdvertisingSimulated::Settings{}.loadSeconds);
    // With a video loaded again, a closed panel can only be put down to the offer being used up,
    // not to a lack of ads.
    ASSERT_TRUE(Engine::Get().Service<AdvertisingService>().IsRewardedVideoAvailable());
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 1);
    EXPECT_FALSE(panel->activeSelf());

    // A new run offers it again.
    holder = nullptr;
    // The holder is cleared before the restart because Visit would otherwise ask the new world to
    // destroy an object of the old one.
    StartEngine("simulated");
    StartSession();
    EXPECT_FALSE(Session().SessionAd);
    ServiceReady();
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 0.1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Inventory().Coins(), 600);
}

TEST_F(OfferWall, VideoClosedEarlyKeepsTheOffer) {
    ServiceReady();
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 0.1);
    wall->ShowRewardedVideo();
    LogCapture log;
    // One second is short of the whole video, so the close is reported as not completed and
    // nothing is paid.
    Watch(1);
    EXPECT_TRUE(log.Contains("Closed rewarded from: Simulated -> Completed False"));
    EXPECT_FALSE(Session().SessionAd);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Inventory().Coins(), 500);

    // The video just shown is spent, so the next one needs its load time before the kept offer can
    // be taken up.
    Seconds(AdvertisingSimulated::Settings{}.loadSeconds);
    wall->ShowRewardedVideo();
    Watch(kWholeVideo);
    EXPECT_EQ(Inventory().Coins(), 600);
}

TEST_F(OfferWall, OtherRewardedVideosDoNotCountAsTheOffer) {
    GameObject* o = engine_->world().CreateObject("Rewards");
    auto* rewards = o->AddComponent<Kestra_RewardedItems>();
    rewards->TestMode = false;
    rewards->otherRewards.push_back({});
    rewards->otherRewards[0].name = "Coins";
    Steps(1);  // initialises the service
    Seconds(AdvertisingSimulated::Settings{}.loadSeconds);
    // This video is watched to its end but started by another component, so SessionAd has to stay
    // clear.
    rewards->ShowRewardedVideo(std::string("Coins"));
    Watch(kWholeVideo);
    EXPECT_FALSE(Session().SessionAd);
    Seconds(AdvertisingSimulated::Settings{}.loadSeconds);
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 0.1);
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(OfferWall, CompletedVideoStillPaysWhenTheOfferIsGone) {
    ServiceReady();
    Visit();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 0.1);
    wall->ShowRewardedVideo();
    // The offer goes while its video is still running, so the payment cannot depend on the
    // component or its panel. From here wall and panel point to destroyed objects.
    engine_->world().DestroyImmediate(holder);
    holder = nullptr;
    Watch(kWholeVideo);
    EXPECT_TRUE(Session().SessionAd);
    EXPECT_EQ(Inventory().Coins(), 600);
}

TEST_F(OfferWall, WithoutAPanelNothingIsOffered) {
    ServiceReady();
    LogCapture log;
    GameObject* o = engine_->world().CreateObject("Bare");
    o->AddComponent<Kestra_OfferWall>();
    Seconds(Kestra_OfferWall::kOfferDelaySeconds + 0.1);
    EXPECT_FALSE(log.Contains("Rewarded Video Not Available !"));
}

}  // namespace
}  // namespace kestra::test
