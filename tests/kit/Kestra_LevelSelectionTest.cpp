/*
 * Drives the level selection screen from its tiles to the gameplay scene. The fixture opens either
 * the built-in scene or a screen assembled around fixed buttons, after setting how many levels of
 * Default are open. Pressing a tile shows the loading screen, waits three real seconds and loads
 * GamePlay with a level request that carries mode, level and character. A rewarded video can open
 * the first locked level, after which the offer moves on to the next. Frames are stepped by hand,
 * so waits are written as seconds times 60.
 */
#include <string>
#include <vector>

#include "kit/level/Kestra_GameController.h"
#include "kit/screens/Kestra_LevelSelection.h"
#include "kit/session/LevelRequest.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/AdvertisingSimulated.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// The level selection scene of the built-in content (a list made from its level template) for
// Default with a number of open levels, or a screen built here around fixed buttons.
class LevelSelection : public SessionFixture {
  protected:
    // The scene is read and created; its Start runs at the first step.
    Kestra_LevelSelection* LoadScene(int openLevels, const std::string& ads = "simulated") {
        StartEngine(ads);
        StartSession();
        // Set before the first step, because the screen's Start reads the progress to decide which
        // tiles are open.
        Modes().UpdateUnlockLevels("Default", openLevels);
        EXPECT_TRUE(engine_->scenes().LoadSceneNow("LevelSelection"));
        // Returning before Start has run lets a test change settings or preferences that Start
        // reads.
        return FindObjectOfType<Kestra_LevelSelection>();
    }
    Kestra_LevelSelection* OpenScene(int openLevels, const std::string& ads = "simulated") {
        Kestra_LevelSelection* screen = LoadScene(openLevels, ads);
        Steps(1);
        return screen;
    }
    // Fixed buttons with these names under one container, in either layout.
    Kestra_LevelSelection* OpenFixed(ShowType layout, const std::vector<std::string>& names, int openLevels) {
        StartEngine("simulated");
        StartSession();
        Modes().UpdateUnlockLevels("Default", openLevels);
        World& world = engine_->world();
        GameObject* root = world.CreateObject("Screen");
        // The root stays inactive until every field below is assigned, so the screen does not come
        // up half built.
        root->SetActive(false);
        container = world.CreateObject("Buttons", &root->transform());
        for (const std::string& n : names) {
            GameObject* b = world.CreateObject(n, &container->transform());
            b->AddComponent<RectTransform>();
            b->AddComponent<Button>();
            world.CreateObject("Label", &b->transform())->AddComponent<Text>();
            // The name has to match the one Locked looks up.
            world.CreateObject("lock status", &b->transform());
        }
        auto* screen = root->AddComponent<Kestra_LevelSelection>();
        screen->selectedType = layout;
        screen->dynamicList = false;
        // One container serves as both list and panel.
        screen->LevelsList = container;
        screen->LevelsPanel = container;
        screen->levelName = world.CreateObject("Caption", &root->transform())->AddComponent<Text>();
        screen->lockStatus = world.CreateObject("Lock", &root->transform());
        screen->watchAdSettings.watchAdButton = LoadTemplate("Screens/WatchAdButton");
        root->SetActive(true);
        Steps(1);
        return screen;
    }

    // This path fits the built-in scene; the buttons from OpenFixed sit under Screen/Buttons, so
    // reach those through LevelButtons.
    GameObject* Level(int n) { return engine_->world().Find("Levels/" + std::to_string(n)); }
    static bool Open(GameObject* level) { return level->GetComponent<Button>()->interactable; }
    static bool Locked(GameObject* level) {
        return level->transform().Find("lock status")->gameObject()->activeSelf();
    }
    // The levels that carry a watch-ad button.
    std::vector<std::string> Offers() const {
        std::vector<std::string> out;
        for (Button* b : engine_->world().FindObjectsOfType<Button>(true))
            if (b->gameObject()->name == "Watch")
                out.push_back(b->gameObject()->transform().parent()->gameObject()->name);
        return out;
    }
    // The menu initialises the service earlier in a run; this screen does not.
    void WaitForAds() {
        Engine::Get().Service<AdvertisingService>().Initialize();
        // The simulated service needs its load time to pass, counted at 60 frames a second, with
        // two frames to spare.
        Steps(static_cast<int>(AdvertisingSimulated::Settings{}.loadSeconds * 60) + 2);
    }
    // Expects a video to be showing already. The seconds become whole frames, so 1.0 plays 60
    // frames before the close.
    void Watch(double seconds) {
        Steps(static_cast<int>(seconds * 60));
        Engine::Get().Service<AdvertisingService>().CloseAd();
        Steps(2);  // the completion arrives one frame after the close
    }
    // Gives -1 when the save has no entry for Default, a value that no expected count can equal.
    int SavedOpenLevels() const {
        auto saved = ParseJson(ReadSave());
        for (const Value& m : saved->Find("modesData")->AsArray())
            if (m.Find("ModeName")->AsString() == "Default")
                return static_cast<int>(m.Find("unlockedLevels")->AsInt());
        return -1;
    }

    // Filled by OpenFixed; it stays null in tests that load the scene.
    GameObject* container = nullptr;
};

TEST_F(LevelSelection, EightLevelsWithThreeOpen) {
    OpenScene(3);
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(Level(n), nullptr);
        EXPECT_EQ(Level(n)->GetComponentInChildren<Text>()->text, std::to_string(n));
        EXPECT_EQ(Open(Level(n)), n <= 3);
        EXPECT_EQ(Locked(Level(n)), n > 3);
    }
    EXPECT_EQ(Offers(), std::vector<std::string>{"4"});
}

TEST_F(LevelSelection, NoOfferWhenEveryLevelIsOpenOrOffersAreOff) {
    OpenScene(8);
    EXPECT_TRUE(Offers().empty());
    EXPECT_TRUE(Open(Level(8)));

    Kestra_LevelSelection* screen = LoadScene(3);
    // Has to change between the load and the first step; afterwards Start would already have
    // placed the offer.
    screen->watchAdSettings.showWatchAd = false;
    Steps(1);
    EXPECT_TRUE(Offers().empty());
    EXPECT_TRUE(Locked(Level(4)));
}

struct VideoCase {
    const char* name;
    double watched;  // seconds before the player closes the video
    bool opens;
};

TEST_F(LevelSelection, ARewardedVideoWatchedToTheEndOpensTheOfferedLevel) {
    // The full length comes from the service's own settings. The extra 0.1 seconds is six frames,
    // which keeps the rounding down in Watch from ending the video short.
    const VideoCase cases[] = {
        {"watched to the end", AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1, true},
        {"closed early", 1.0, false},
    };
    for (const VideoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the progress saved by the previous case, which may have four levels open.
        std::filesystem::remove(SavePath());
        OpenScene(3);
        WaitForAds();
        LogCapture log;
        Level(4)->transform().Find("Watch")->gameObject()->GetComponent<Button>()->Press();
        Watch(c.watched);
        // Expected in both cases, so this line shows that the callback ran, not that the reward
        // was granted. The checks below tell the two apart.
        EXPECT_TRUE(log.Contains("Level Selection Call Back Give Rewards  4"));
        EXPECT_EQ(Open(Level(4)), c.opens);
        EXPECT_EQ(Locked(Level(4)), !c.opens);
        EXPECT_EQ(SavedOpenLevels(), c.opens ? 4 : 3);
        // A granted reward opens level 4 and moves the offer to 5; an early close leaves it on 4.
        EXPECT_EQ(Offers(), std::vector<std::string>{c.opens ? "5" : "4"});
        EXPECT_FALSE(engine_->world().Find("Message Popup", true)->activeSelf());
    }
}

TEST_F(LevelSelection, NoVideoReadyTellsThePlayer) {
    OpenScene(3, "none");
    Level(4)->transform().Find("Watch")->gameObject()->GetComponent<Button>()->Press();
    // The popup is looked up with true so that it is found even while inactive, as the rewarded
    // test needs when it expects it closed.
    GameObject* popup = engine_->world().Find("Message Popup", true);
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_EQ(popup->transform().Find("Message")->gameObject()->GetComponent<Text>()->text,
              "Ad Not Available !");
    EXPECT_FALSE(Open(Level(4)));
}

TEST_F(LevelSelection, ButtonsAreOrderedByTheNumberInTheirNamesAndPlayedByPosition) {
    LogCapture log;
    // Sorting is by value, since text order would put "10" before "2". Dropping "x" leaves three
    // buttons for eight levels, so both messages are logged.
    Kestra_LevelSelection* screen = OpenFixed(ShowType::list, {"10", "x", "2", "1"}, 3);
    EXPECT_TRUE(
        log.Contains("level button 'Screen/Buttons/x' is not named by a level number; it is left out"));
    EXPECT_TRUE(log.Contains("'Screen/Buttons' holds 3 level buttons for the 8 levels of the mode"));
    ASSERT_EQ(screen->LevelButtons().size(), 3u);
    const char* order[] = {"1", "2", "10"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(order[i]);
        // The press in the previous round left for GamePlay, so each later round needs a new
        // screen.
        if (i > 0) screen = OpenFixed(ShowType::list, {"10", "x", "2", "1"}, 3);
        Button* b = screen->LevelButtons()[i].Get();
        EXPECT_EQ(b->gameObject()->name, order[i]);
        // The name decides the order, and the position decides label and level: the button named
        // "10" comes third, shows 3 and plays level 3.
        EXPECT_EQ(b->gameObject()->GetComponentInChildren<Text>()->text, std::to_string(i + 1));
        b->Press();
        Steps(3 * 60 + 10);  // the real-time wait, then the load
        ASSERT_EQ(engine_->scenes().activeSceneName(), "GamePlay");
        ASSERT_NE(ActiveLevelRequest(), nullptr);
        EXPECT_EQ(ActiveLevelRequest()->level, i + 1);
        EXPECT_EQ(Session().CurrentLevel, i + 1);
    }
}

// Following the calls from a tile's number: the level request it makes travels with the load to
// the gameplay scene, whose controller sets that level up with the chosen character; the
// session reads the same mode and level.
TEST_F(LevelSelection, TheTilesRequestReachesTheLevelsSetUp) {
    OpenScene(3);
    Prefs::SetInt("Tutorial", 1);
    // Stored before the press, because the request takes the character at that moment.
    Prefs::SetInt("Player", 2);
    Level(3)->GetComponent<Button>()->Press();
    Steps(3 * 60 + 10);
    ASSERT_EQ(engine_->scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(*ActiveLevelRequest(), (LevelRequest{"Default", 3, 2}));
    Prefs::SetInt("Player", 0);  // a later change is not the choice the tile carried
    Steps(1);
    auto* controller = FindObjectOfType<Kestra_GameController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->LevelInPlay());
    EXPECT_EQ(controller->currentMode, "Default");
    EXPECT_EQ(controller->currentLevel, 3);
    EXPECT_EQ(Session().CurrentMode, "Default");
    EXPECT_EQ(Session().CurrentLevel, 3);
    EXPECT_EQ(Session().CurrentPlayer, 0);  // the character is the request's, not the session's
    const auto& guns = controller->GunHolder->children();
    // The loop below leaves out the last child, so more than three are needed for index 2, the
    // chosen character's gun, to be among those checked.
    ASSERT_GT(guns.size(), 3u);
    for (size_t g = 0; g + 1 < guns.size(); ++g) EXPECT_EQ(guns[g]->gameObject()->activeSelf(), g == 2) << g;
}

TEST_F(LevelSelection, ARebuildAfterAnUnlockKeepsOneHandlerPairPerButton) {
    Kestra_LevelSelection* screen = OpenFixed(ShowType::list, {"1", "2", "3", "4", "5", "6", "7", "8"}, 3);
    Button* fifth = screen->LevelButtons()[4].Get();
    // Taken before the unlock, as the baseline for the rebuild. The fixed buttons survive a
    // rebuild, so the pointer stays usable.
    const int handlers = fifth->onClick.ListenerCount();
    WaitForAds();
    // Starts the video directly instead of through the watch button.
    screen->ShowRewardedVideo();
    Watch(AdvertisingSimulated::Settings{}.rewardedSeconds + 0.1);
    EXPECT_EQ(fifth->onClick.ListenerCount(), handlers);
    EXPECT_EQ(screen->levelToUnlock(), 5);
    // The one watch button is moved under the new first locked tile.
    EXPECT_EQ(screen->watchAdInstance()->transform().parent(), &fifth->gameObject()->transform());
    EXPECT_EQ(Offers(), std::vector<std::string>{"5"});
    LogCapture log;
    screen->LevelButtons()[3]->Press();
    Steps(3 * 60 + 5);
    // The press must lead to a single load; a play handler added again by the rebuild could start
    // another.
    EXPECT_EQ(log.Count("Loading scene GamePlay: mode Default, level 4"), 1);
}

TEST_F(LevelSelection, SingleLayoutWrapsAroundAndCaptionsTheShownButton) {
    Kestra_LevelSelection* screen = OpenFixed(ShowType::single, {"1", "2", "3", "4", "5", "6", "7", "8"}, 3);
    Text* caption = screen->levelName.Get();
    GameObject* lock = screen->lockStatus.Get();
    // Lists every active button, so a single layout that left two showing would fail.
    auto shown = [&] {
        std::vector<std::string> out;
        for (const Ref<Button>& b : screen->LevelButtons())
            if (b->gameObject()->activeSelf()) out.push_back(b->gameObject()->name);
        return out;
    };
    EXPECT_EQ(caption->text, "LEVEL 1");
    EXPECT_EQ(shown(), std::vector<std::string>{"1"});
    EXPECT_FALSE(lock->activeSelf());
    // Going back from the first level wraps to the eighth, and Next wraps forward to the first
    // again.
    screen->Previous();
    EXPECT_EQ(caption->text, "LEVEL 8");
    EXPECT_EQ(shown(), std::vector<std::string>{"8"});
    EXPECT_TRUE(lock->activeSelf());
    screen->Next();
    EXPECT_EQ(caption->text, "LEVEL 1");
    // Three steps from level 1 reach level 4, the first locked one when three are open.
    for (int i = 0; i < 3; ++i) screen->Next();
    EXPECT_EQ(caption->text, "LEVEL 4");
    EXPECT_TRUE(lock->activeSelf());
    // The offer hangs on the first locked level, shown or not.
    EXPECT_EQ(Offers(), std::vector<std::string>{"4"});
}

TEST_F(LevelSelection, ASinglePanelShorterThanTheModeStillBrowsesEveryLevel) {
    LogCapture log;
    Kestra_LevelSelection* screen = OpenFixed(ShowType::single, {"1", "2", "3"}, 3);
    EXPECT_TRUE(log.Contains("'Screen/Buttons' holds 3 level buttons for the 8 levels of the mode"));
    // The wrap follows the mode's eight levels, not the three buttons, so going back from 1 lands
    // on 8 rather than 3.
    screen->Previous();
    EXPECT_EQ(screen->levelName->text, "LEVEL 8");  // no button of its own: shown locked
    EXPECT_TRUE(screen->lockStatus->activeSelf());
    screen->Next();
    EXPECT_EQ(screen->levelName->text, "LEVEL 1");
    EXPECT_FALSE(screen->lockStatus->activeSelf());
    EXPECT_TRUE(screen->LevelButtons()[0]->gameObject()->activeSelf());
}

TEST_F(LevelSelection, TheWaitBeforeTheLoadCountsRealTime) {
    Kestra_LevelSelection* screen = OpenScene(3);
    // With scaled time stopped, a wait that counted scaled seconds would not end.
    Time::SetTimeScale(0);
    LogCapture log;
    screen->PlayLevel(2);
    EXPECT_TRUE(engine_->world().Find("Loading Screen", true)->activeSelf());
    EXPECT_TRUE(log.Contains("Init Ad:---- Loading Screen"));
    // The wait lasts 180 frames. These 170 stop short of it, and the 20 below carry on past it to
    // 190.
    Steps(3 * 60 - 10);
    EXPECT_FALSE(log.Contains("Loading scene"));
    Steps(20);
    EXPECT_TRUE(log.Contains("Loading scene GamePlay: mode Default, level 2"));
    Steps(5);
    ASSERT_NE(ActiveLevelRequest(), nullptr);
    EXPECT_EQ(ActiveLevelRequest()->level, 2);
    EXPECT_EQ(Session().CurrentLevel, 2);
}

TEST_F(LevelSelection, TheSoundSettingReachesTheActiveSources) {
    struct Case {
        const char* name;
        int sound;  // -1: the key is absent
        float volume;
    };
    for (const Case& c : {Case{"absent", -1, 1}, Case{"off", 0, 0}, Case{"on", 1, 1}}) {
        SCOPED_TRACE(c.name);
        // Clears the whole data folder, so that nothing an earlier case stored there carries over.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        LoadScene(3);
        if (c.sound >= 0) Prefs::SetInt("Sound", c.sound);
        AudioSource* click = engine_->world().Find("Click")->GetComponent<AudioSource>();
        // Neither expected volume is 0.5, so the check fails if the screen leaves this source
        // alone.
        click->SetVolume(0.5f);
        GameObject* later = engine_->world().CreateObject("Later");
        // An inactive source is outside the screen's reach and has to keep its 0.25.
        later->SetActive(false);
        AudioSource* inactive = later->AddComponent<AudioSource>();
        inactive->SetVolume(0.25f);
        Steps(1);
        EXPECT_EQ(click->volume, c.volume);
        EXPECT_EQ(inactive->volume, 0.25f);
    }
}

TEST_F(LevelSelection, AModeThatIsNotSavedIsNamed) {
    StartSession();
    // Changed before the load, so the screen starts on a mode that has no saved entry.
    Session().CurrentMode = "Arcade";
    LogCapture log;
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("LevelSelection"));
    Steps(1);
    EXPECT_TRUE(log.Contains("no saved mode named 'Arcade'"));
}

}  // namespace
}  // namespace kestra::test
