#include <string>

#include "kit/screens/Kestra_SplashScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/Application.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A splash component with its consent panel, started in the next frame; NextScene is the main
// menu, which exists in the content.
class SplashScreen : public SessionFixture {
  protected:
    Kestra_SplashScreen* Make(float wait) {
        holder = engine_->world().CreateObject("Splash");
        panel = engine_->world().CreateObject("PrivacyPanel", &holder->transform());
        panel->SetActive(false);
        splash = holder->AddComponent<Kestra_SplashScreen>();
        splash->NextScene = Scenes::MainMenu;
        splash->WaitTime = wait;
        splash->privacyPanel = panel;
        InitializeSession();  // as the game does before its first scene
        Steps(1);
        return splash;
    }
    void Seconds(double s) { Steps(static_cast<int>(s * 60)); }
    std::string Scene() const { return engine_->scenes().activeSceneName(); }

    GameObject* holder = nullptr;
    GameObject* panel = nullptr;
    Kestra_SplashScreen* splash = nullptr;
};

TEST_F(SplashScreen, FirstFrameResetsPlaySettingsWithTheSessionUp) {
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Application::SetSleepTimeout(30);
    Make(3);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(Application::sleepTimeout(), -1);
    EXPECT_TRUE(Session().Initialized);
    EXPECT_NE(Kestra_InventoryManager::Instance(), nullptr);
}

TEST_F(SplashScreen, FirstLaunchShowsThePanelAndStoresPrivacyAtOnce) {
    Make(3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("privacy", 0), 1);
    Seconds(4);  // nothing loads while the panel waits for the player
    EXPECT_NE(Scene(), "MainMenu");
}

TEST_F(SplashScreen, LaterLaunchSkipsThePanelAndLoadsAfterTheWait) {
    Prefs::SetInt("privacy", 1);
    Make(3);
    EXPECT_FALSE(panel->activeSelf());
    Seconds(2.9);
    EXPECT_NE(Scene(), "MainMenu");
    Seconds(0.2);
    EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SplashScreen, PanelClosedOnTheFirstLaunchIsNotShownAgain) {
    Make(3);
    StartEngine();  // the game was closed with the panel open
    Make(3);
    EXPECT_FALSE(panel->activeSelf());
}

// Time on the panel counts against the wait: open 5 s of a 3 s wait loads on the next frame;
// open 1 s leaves about 2 s.
struct PanelCase {
    double openSeconds;
    double remaining;
};
class SplashPanelTime : public SplashScreen, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(SplashPanelTime, RemainingWaitAfterContinuing) {
    Make(3);
    Seconds(GetParam().openSeconds);
    splash->LoadLevel();
    EXPECT_FALSE(panel->activeSelf());
    if (GetParam().remaining > 0) {
        Seconds(GetParam().remaining - 0.1);
        EXPECT_NE(Scene(), "MainMenu");
        Seconds(0.2);
    } else {
        Steps(2);  // the load request in the next frame, the swap at its end
    }
    EXPECT_EQ(Scene(), "MainMenu");
}
INSTANTIATE_TEST_SUITE_P(Waits, SplashPanelTime, ::testing::Values(PanelCase{5, 0}, PanelCase{1, 2}));

TEST_F(SplashScreen, PrivacyPolicyOpensTheConfiguredPage) {
    Make(3);
    const size_t before = Application::openedUrls().size();
    splash->PrivacyPolicy();
    ASSERT_EQ(Application::openedUrls().size(), before + 1);
    EXPECT_EQ(Application::openedUrls().back(), "https://kestra-games.example/privacy");
}

TEST_F(SplashScreen, ModifiedSaveIsResetBeforeTheNextSceneLoads) {
    Prefs::SetInt("privacy", 1);
    Make(0.5);
    Seconds(1);
    std::string text = ReadSave();
    ASSERT_NE(text.find("Default"), std::string::npos);
    text.replace(text.find("Default"), 7, "Tampers");
    WriteSave(text);
    StartEngine();
    LogCapture log;
    Make(0.5);
    EXPECT_TRUE(log.Contains("Save file modification detected, Resetting your progress !"));
    EXPECT_NE(Scene(), "MainMenu");
}

}  // namespace
}  // namespace kestra::test
