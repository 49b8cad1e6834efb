// What holds a level: the pause menu, a full-screen ad, the window's focus and the failure
// panel stop the game together, and each lets it go only when nothing else holds it; Escape
// and P pause a level in play and close the pause menu's top panel.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include "LevelFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/ApplicationFocus.h"
#include "platform/ui/Button.h"

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace kestra::test {
namespace {

// An ad network whose full-screen ad is up exactly while `up` says so.
class HeldAds : public AdvertisingService {
  public:
    bool up = false;
    bool IsInterstitialAvailable() const override { return true; }
    // The closed callback is dropped, so a test closes the ad by clearing `up`. The controller has
    // to notice that through showing(), since no call tells it.
    void ShowInterstitial(ClosedAction) override { up = true; }
    bool IsRewardedVideoAvailable() const override { return true; }
    void ShowRewardedVideo(RewardedAction) override { up = true; }
    void ShowBanner(BannerPosition, BannerKind) override {}
    void HideBanner() override {}
    // A rewarded video reports itself as an interstitial too, because both Show calls raise the
    // same flag.
    AdKind showing() const override { return up ? AdKind::Interstitial : AdKind::None; }

  protected:
    void StartLoading() override {}
};

class LevelHoldTest : public LevelFixture {
  protected:
    // The fake goes in before Build so that the controller made there already finds it. The engine
    // takes ownership, and `ads` is a plain pointer that stays good only while the engine keeps
    // this service.
    void BuildTimed() {
        auto owned = std::make_unique<HeldAds>();
        ads = owned.get();
        engine_->SetService<AdvertisingService>(std::move(owned));
        Build({{.timed = true, .seconds = 30}});
        menu = c->Game_Elements.PauseMenu.Get();
    }
    // Press and release get a frame each, so calling Key twice with the same key makes two
    // separate presses.
    void Key(KeyCode key) {
        engine_->Service<InputState>().QueueKey(key, true);
        Steps(1);
        engine_->Service<InputState>().QueueKey(key, false);
        Steps(1);
    }
    ApplicationFocus& Focus() { return engine_->Service<ApplicationFocus>(); }

    HeldAds* ads = nullptr;
    GameObject* menu = nullptr;
};

TEST_F(LevelHoldTest, AnAdHoldsTheTimerAndClosingItResumesOnlyWhatNothingElseHolds) {
    BuildTimed();
    // Thirty seconds read as 29 because the first tick comes as the level starts.
    EXPECT_EQ(timerText->text, "00:29");
    ads->up = true;
    Seconds(5);
    EXPECT_EQ(timerText->text, "00:29") << "the timer waits behind the ad";
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(AudioListener::pause());
    ads->up = false;
    Seconds(1);
    EXPECT_EQ(timerText->text, "00:28");
    EXPECT_FALSE(AudioListener::pause());

    // Two holds now overlap. When the ad goes, the pause menu's hold remains, so three more
    // seconds must leave both the time scale and the text where they were.
    c->PauseGame();  // the pause button
    ads->up = true;
    Steps(2);
    ads->up = false;
    Seconds(3);
    EXPECT_EQ(Time::timeScale(), 0) << "an ad closing over the pause menu does not resume the game";
    EXPECT_EQ(timerText->text, "00:28");
    c->ResumeGame();
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(LevelHoldTest, LosingFocusOpensThePauseMenuWhichOnlyResumeCloses) {
    BuildTimed();
    Focus().SetFocused(false);
    // No frame has run since the focus was lost, so the menu has to open inside the SetFocused
    // call.
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    Focus().SetFocused(true);
    Seconds(3);
    EXPECT_TRUE(menu->activeSelf()) << "focus back leaves the menu up";
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_EQ(timerText->text, "00:29");
    c->ResumeGame();
    // The menu is hidden by hand here, as this case checks that ResumeGame lifts the hold and not
    // who closes the menu.
    menu->SetActive(false);
    Seconds(1);
    EXPECT_EQ(timerText->text, "00:28");
}

TEST_F(LevelHoldTest, FocusLossAfterTheOutcomeOpensNoPauseMenu) {
    BuildTimed();
    Task();
    // Lets the completion panel come up before the focus changes, so the focus loss meets a level
    // that has already ended.
    Steps(2);
    Focus().SetFocused(false);
    EXPECT_FALSE(menu->activeSelf());
    Focus().SetFocused(true);
    EXPECT_EQ(Time::timeScale(), 1) << "the completion panel goes on";
}

TEST_F(LevelHoldTest, EscapeAndPPauseAndTheyCloseTheTopPanelThenTheMenu) {
    BuildTimed();
    // The menu's inventory panel with its own Close button.
    GameObject* panel = world().CreateObject("Inventory Panel", &menu->transform());
    GameObject* close = world().CreateObject("Close", &panel->transform());
    auto* button = close->AddComponent<Button>();
    button->onClick.AddListener([panel] { panel->SetActive(false); });
    // Hidden at first, so the first Escape meets a level in play and opens the menu. The panel is
    // shown later to give the second Escape something above the menu to close.
    panel->SetActive(false);

    Key(KeyCode::Escape);
    EXPECT_TRUE(menu->activeSelf());
    EXPECT_TRUE(c->Paused());
    panel->SetActive(true);
    Key(KeyCode::Escape);
    EXPECT_FALSE(panel->activeSelf()) << "the top panel closes first";
    EXPECT_TRUE(menu->activeSelf());
    // With no panel left on top, the key closes the menu itself and resumes. The next P finds a
    // level in play again and pauses it.
    Key(KeyCode::P);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_FALSE(c->Paused());
    EXPECT_EQ(Time::timeScale(), 1);
    Key(KeyCode::P);
    EXPECT_TRUE(c->Paused());
}

TEST_F(LevelHoldTest, TheBackKeysDoNothingOnceTheLevelHasEnded) {
    BuildTimed();
    Lose();
    // The failure panel needs these frames to appear; the key must then leave it up and must not
    // put the pause menu over it.
    Steps(2);
    Key(KeyCode::Escape);
    EXPECT_FALSE(menu->activeSelf());
    EXPECT_TRUE(c->Game_Elements.LevelFailed->activeSelf());
}

}  // namespace
}  // namespace kestra::test
