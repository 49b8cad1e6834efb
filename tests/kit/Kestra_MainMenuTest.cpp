/*
 * Exercises the main menu: what its start restores, the sound toggle, ads, links, the exit
 * dialogue, the currency labels and the save reset. The fixture builds the panels, labels, toggle
 * and audio source by hand, hands them to the menu, brings up the session and steps one frame so
 * that the menu starts. Tests then act through the menu's own methods, the toggle or queued keys
 * and look at the objects the fixture kept. Preferences needed at start have to be stored before
 * Make.
 */
#include <string>

#include "kit/ads/Kestra_AdsManager.h"
#include "kit/screens/Kestra_MainMenu.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/AdvertisingSimulated.h"
#include "platform/services/Application.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A menu with its panels, toggle (wired to SetMusicVolume as the scene wires it), labels and
// an audio source, started in the next frame.
class MainMenu : public SessionFixture {
  protected:
    // Replaces the running engine, so Make has to be called again before the fixture's pointers
    // are used.
    void StartOn(const std::string& platform) {
        EngineOptions options = Options();
        options.platform = platform;
        StartEngine(options);
    }
    Kestra_MainMenu* Make(bool toggleStartsOn = true) {
        GameObject* holder = engine_->world().CreateObject("Menu");
        help = engine_->world().CreateObject("Help", &holder->transform());
        exitDialogue = engine_->world().CreateObject("Exit", &holder->transform());
        GameObject* t = engine_->world().CreateObject("Sound", &holder->transform());
        toggle = t->AddComponent<Toggle>();
        // Set silently and before the listener exists, so the starting position neither reaches
        // the menu nor stores a preference.
        toggle->SetIsOnWithoutNotify(toggleStartsOn);
        coins = engine_->world().CreateObject("Coins", &holder->transform())->AddComponent<Text>();
        gems = engine_->world().CreateObject("Gems", &holder->transform())->AddComponent<Text>();
        music = engine_->world().CreateObject("Music")->AddComponent<AudioSource>();
        menu = holder->AddComponent<Kestra_MainMenu>();
        menu->HelpScreen = help;
        menu->ExitDialogue = exitDialogue;
        menu->MusicToggle = toggle;
        menu->totalCoins = coins;
        menu->totalGems = gems;
        // Reads the menu field when the toggle fires, not when the listener is added.
        toggle->onValueChanged.AddListener([this](bool on) { menu->SetMusicVolume(on); });
        InitializeSession();  // as the game does before its first scene
        Steps(1);
        return menu;
    }
    // The last step lets the release arrive, so a later press counts as new. Holding for 3 frames
    // therefore takes 4 in all.
    void HoldEscape(int frames) {
        InputState& in = engine_->Service<InputState>();
        in.QueueKey(KeyCode::Escape, true);
        Steps(frames);
        in.QueueKey(KeyCode::Escape, false);
        Steps(1);
    }

    // Make fills these; they point into the current engine's world.
    GameObject* help = nullptr;
    GameObject* exitDialogue = nullptr;
    Toggle* toggle = nullptr;
    Text* coins = nullptr;
    Text* gems = nullptr;
    AudioSource* music = nullptr;
    Kestra_MainMenu* menu = nullptr;
};

TEST_F(MainMenu, StartSetsPlayStateHidesPanelsAndShowsTotals) {
    // Both are set wrong on purpose, so the checks show that the start puts them right.
    Time::SetTimeScale(0);
    AudioListener::SetPause(true);
    Make();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_TRUE(Session().Initialized);
    EXPECT_FALSE(help->activeSelf());
    EXPECT_FALSE(exitDialogue->activeSelf());
    EXPECT_EQ(coins->text, std::to_string(Inventory().Coins()));
    EXPECT_EQ(gems->text, std::to_string(Inventory().Gems()));
}

// The stored sound value decides the toggle and every source's volume; no key means on.
struct SoundCase {
    int stored;  // -1: no key
    bool toggleBefore;
    bool on;
};
class MainMenuSound : public MainMenu, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MainMenuSound, ToggleAndVolumeFollowThePreference) {
    // A negative value leaves the key unwritten instead of storing -1.
    if (GetParam().stored >= 0) Prefs::SetInt("Sound", GetParam().stored);
    Make(GetParam().toggleBefore);
    EXPECT_EQ(toggle->isOn, GetParam().on);
    EXPECT_EQ(music->volume, GetParam().on ? 1.0f : 0.0f);
}
// A stored 1 or a missing key means on, while 0 and 2 both mean off. The toggle's earlier position
// has no say: 2 gives off from either side.
INSTANTIATE_TEST_SUITE_P(Values, MainMenuSound,
                         ::testing::Values(SoundCase{-1, true, true}, SoundCase{-1, false, true},
                                           SoundCase{1, false, true}, SoundCase{0, true, false},
                                           SoundCase{2, true, false}, SoundCase{2, false, false}));

TEST_F(MainMenu, TogglingStoresSoundAndSetsEverySource) {
    Make();
    toggle->OnClick();
    // The -1 fallback keeps a missing key apart from a stored 0.
    EXPECT_EQ(Prefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(music->volume, 0.0f);
    toggle->OnClick();
    EXPECT_EQ(Prefs::GetInt("Sound", -1), 1);
    EXPECT_EQ(music->volume, 1.0f);
}

TEST_F(MainMenu, StartRequestsATopBannerAndAnInterstitial) {
    StartEngine("simulated");
    // The interstitial must have loaded before the menu starts, since it is expected on screen
    // right after Make.
    Engine::Get().Service<AdvertisingService>().Initialize();
    Steps(static_cast<int>(AdvertisingSimulated::Settings{}.loadSeconds * 60) + 5);
    Kestra_AdsManager::LevelWon();  // a new player's menu shows none
    Make();
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().showing(), AdKind::Interstitial);
    Steps(static_cast<int>(AdvertisingSimulated::Settings{}.loadSeconds * 60) + 5);  // the banner loads
    EXPECT_EQ(Engine::Get().Service<AdvertisingService>().bannerShown(), BannerPosition::Top);
}

TEST_F(MainMenu, LinksOpenTheConfiguredAddresses) {
    Make();
    menu->ShowRateUs();
    EXPECT_EQ(Application::openedUrls().back(),
              "https://play.google.com/store/apps/details?id=" + Application::identifier());
    menu->MoreFunBtn();
    EXPECT_EQ(Application::openedUrls().back(),
              "https://play.google.com/store/apps/developer?id=Kestra+Games");
}

TEST_F(MainMenu, EscapeAsksWhetherToQuitOnTheDesktopAndWhileHeldOnAndroid) {
    Make();
    HoldEscape(3);
    EXPECT_TRUE(exitDialogue->activeSelf()) << "a press of Escape, with no panel open";
    exitDialogue->SetActive(false);
    Steps(2);
    EXPECT_FALSE(exitDialogue->activeSelf()) << "once per press on the desktop";

    StartOn("android");
    Make();
    HoldEscape(1);
    EXPECT_TRUE(exitDialogue->activeSelf());
    exitDialogue->SetActive(false);
    // The key is queued here directly because HoldEscape would release it before returning.
    InputState& in = engine_->Service<InputState>();
    in.QueueKey(KeyCode::Escape, true);
    Steps(2);
    exitDialogue->SetActive(false);
    Steps(1);  // still held: shown again
    EXPECT_TRUE(exitDialogue->activeSelf());
}

TEST_F(MainMenu, ResetWritesANewSaveFileAndRestoresTheDefaults) {
    Make();
    Inventory().AddCoin(250);
    menu->LoadCurrencyUI();
    // Kept for comparing addresses. It must not be followed after the reset, as nothing here keeps
    // the old record alive.
    const SaveData* before = SaveData::Instance().get();
    LogCapture log;
    menu->ResetSaveData();
    EXPECT_TRUE(log.Contains("New Game Creation Successful"));
    ASSERT_NE(SaveData::Instance(), nullptr);
    EXPECT_NE(SaveData::Instance().get(), before);
    EXPECT_TRUE(Files::Exists(SavePath()));
    // The 250 added to 500 had made 750, so finding no such text shows that the old total has left
    // the file.
    EXPECT_EQ(ReadSave().find("750"), std::string::npos);
    EXPECT_EQ(Inventory().Coins(), 500);  // the inventory is back at its configured defaults
    // No frame runs between the reset and this check, so the label has had no chance to follow by
    // itself.
    EXPECT_EQ(coins->text, "750");        // the scene's reset button refreshes the labels
    menu->LoadCurrencyUI();
    EXPECT_EQ(coins->text, "500");
}

TEST_F(MainMenu, TotalsFollowAPaymentMadeWhileTheMenuIsUp) {
    Make();
    Steps(1);
    Inventory().AddCoin(40);  // as a daily reward claimed from the menu's panel pays
    Inventory().AddGems(3);
    // One frame is enough for the labels to go from 500 to 540 and from 10 to 13, with no call to
    // LoadCurrencyUI.
    Steps(1);
    EXPECT_EQ(coins->text, "540");
    EXPECT_EQ(gems->text, "13");
    Inventory().AddCoin(-40);
    Steps(1);
    EXPECT_EQ(coins->text, "500");
}

TEST_F(MainMenu, PlayLoadsTheNextScene) {
    Make();
    menu->NextScene = Scenes::MainMenu;
    menu->PlayBtn();
    // The load takes effect in the next frame, not inside PlayBtn.
    Steps(1);
    EXPECT_EQ(engine_->scenes().activeSceneName(), "MainMenu");
}

}  // namespace
}  // namespace kestra::test
