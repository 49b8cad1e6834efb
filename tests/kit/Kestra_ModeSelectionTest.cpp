#include <algorithm>
#include <string>
#include <vector>

#include "kit/screens/Kestra_ModeSelection.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// Records the loading bar's fill in every frame, after the frame's routines have run.
struct FillProbe : Component {
    Ref<Image> bar;
    std::vector<float>* out = nullptr;
    void LateUpdate() override {
        if (Image* b = bar.Get()) out->push_back(b->fillAmount);
    }
};

// The mode selection scene of the built-in content (three fixed entries), or a screen built here
// around a dynamic list, on a session whose saved modes the test may change first.
class ModeSelection : public SessionFixture {
  protected:
    Kestra_ModeSelection* OpenScene() {
        EXPECT_TRUE(engine_->scenes().LoadSceneNow("ModeSelection"));
        Steps(1);
        return FindObjectOfType<Kestra_ModeSelection>();
    }
    Kestra_ModeSelection* OpenDynamic() {
        World& world = engine_->world();
        GameObject* root = world.CreateObject("Screen");
        root->SetActive(false);
        list = world.CreateObject("List", &root->transform());
        auto* screen = root->AddComponent<Kestra_ModeSelection>();
        screen->ListPanel = world.CreateObject("ListPanel", &root->transform());
        screen->SinglePanel = world.CreateObject("SinglePanel", &root->transform());
        screen->ModesList = list;
        screen->ModeItemTemplate = LoadTemplate("Screens/LevelItem");  // a button with "lock status"
        root->SetActive(true);
        Steps(1);
        return screen;
    }
    GameObject* Entry(const std::string& name) { return engine_->world().Find("Modes Panel/" + name); }
    static bool Active(GameObject* o, const char* child) {
        return o->transform().Find(child)->gameObject()->activeInHierarchy();
    }
    GameObject* list = nullptr;
};

TEST_F(ModeSelection, EntriesFollowTheSavedOrderWithTheirLocks) {
    StartSession();
    // The saved order, not the order of the mode names, decides which entry is which.
    std::swap((*Modes().modesData)[1], (*Modes().modesData)[2]);
    Kestra_ModeSelection* screen = OpenScene();
    ASSERT_EQ(screen->modeItems().size(), 3u);
    const char* expected[] = {"Default", "Simulator", "Endless"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i]);
        const ModeItem& item = screen->modeItems()[i];
        const bool locked = std::string(expected[i]) != "Default";
        EXPECT_EQ(item.modeNameText->text, expected[i]);
        EXPECT_EQ(item.ModeButton->gameObject()->name, expected[i]);
        EXPECT_EQ(item.ModeButton->interactable, !locked);
        EXPECT_EQ(item.lockStatus->activeSelf(), locked);
        ASSERT_NE(item.watchAdBtn.Get(), nullptr);
        EXPECT_EQ(item.watchAdBtn->activeSelf(), locked);
    }
}

TEST_F(ModeSelection, AnUnlockEarnedInTheLastLevelIsOpenBeforeTheEntriesAreBuilt) {
    StartSession();
    Modes().UpdateUnlockLevels("Default", 4);  // three levels won; the manager has not checked yet
    ASSERT_TRUE(Modes().ChecklockMode("Endless"));
    LogCapture log;
    OpenScene();
    EXPECT_TRUE(log.Contains("New Mode Unlocked  Endless"));
    EXPECT_FALSE(Active(Entry("Endless"), "lock status"));
    EXPECT_FALSE(Active(Entry("Endless"), "watch Ad"));
    Entry("Endless")->GetComponent<Button>()->Press();
    Steps(3 * 60 + 10);  // the wait, then the load: the chosen mode travels with it
    EXPECT_EQ(engine_->scenes().activeSceneName(), "LevelSelection");
    EXPECT_EQ(Session().CurrentMode, "Endless");
}

TEST_F(ModeSelection, HiddenNamesStillNameTheButtons) {
    StartSession();
    World& world = engine_->world();
    GameObject* root = world.CreateObject("Screen");
    root->SetActive(false);
    GameObject* panel = world.CreateObject("Panel", &root->transform());
    for (int i = 0; i < 3; ++i) {
        GameObject* e = world.CreateObject("Entry" + std::to_string(i), &panel->transform());
        e->AddComponent<Button>();
        world.CreateObject("Label", &e->transform())->AddComponent<Text>();
        world.CreateObject("lock status", &e->transform());
    }
    auto* screen = root->AddComponent<Kestra_ModeSelection>();
    screen->selectedType = ShowType::list;
    screen->dynamicList = false;  // a list without dynamicList takes the fixed entries
    screen->SinglePanel = panel;
    screen->showName = false;
    root->SetActive(true);
    Steps(1);
    ASSERT_EQ(screen->modeItems().size(), 3u);
    const char* names[] = {"Default", "Endless", "Simulator"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->modeItems()[i].ModeButton->gameObject()->name, names[i]);
        EXPECT_FALSE(screen->modeItems()[i].modeNameText->gameObject()->activeSelf());
        EXPECT_EQ(screen->modeItems()[i].watchAdBtn.Get(), nullptr);  // no "watch Ad" child
    }
    EXPECT_FALSE(panel->activeSelf());  // the list layout hides the fixed panel
}

TEST_F(ModeSelection, UnlockModeAloneLeavesTheScreenUntilItIsReloaded) {
    StartSession();
    Kestra_ModeSelection* screen = OpenScene();
    screen->UnlockMode("Simulator");
    EXPECT_FALSE(Modes().ChecklockMode("Simulator"));
    EXPECT_NE(ReadSave().find("\"ModeName\": \"Simulator\",\n            \"TotalLevels\": 6,\n            "
                              "\"unlockedLevels\": 1,\n            \"locked\": false"),
              std::string::npos);
    EXPECT_TRUE(Active(Entry("Simulator"), "lock status"));
    EXPECT_FALSE(Entry("Simulator")->GetComponent<Button>()->interactable);
    screen->ReloadUI();
    EXPECT_FALSE(Active(Entry("Simulator"), "lock status"));
    EXPECT_TRUE(Entry("Simulator")->GetComponent<Button>()->interactable);
}

TEST_F(ModeSelection, ARebuildLeavesOnePressOneChoice) {
    StartSession();
    // Fixed entries: the handlers of the earlier build go before the new ones are added.
    Kestra_ModeSelection* fixed = OpenScene();
    Button* button = Entry("Default")->GetComponent<Button>();
    const int handlers = button->onClick.ListenerCount();
    fixed->ReloadUI();
    fixed->ReloadUI();
    EXPECT_EQ(button->onClick.ListenerCount(), handlers);
    LogCapture log;
    button->Press();
    Steps(3 * 60 + 5);
    EXPECT_EQ(log.Count("Loading scene LevelSelection: mode Default"), 1);

    // Made entries: the earlier ones are removed, so one set stays.
    Kestra_ModeSelection* made = OpenDynamic();
    ASSERT_EQ(list->transform().children().size(), 3u);
    made->ReloadUI();
    EXPECT_EQ(list->transform().children().size(), 3u);
    EXPECT_EQ(made->modeItems().size(), 3u);
    EXPECT_EQ(list->transform().children()[0]->gameObject()->name, "Default");
}

TEST_F(ModeSelection, ChosenModeLoadsTheNextSceneAfterThreeSecondsOfGameTime) {
    StartSession();
    Kestra_ModeSelection* screen = OpenScene();
    GameObject* loading = engine_->world().Find("Loading Screen", true);
    EXPECT_FALSE(loading->activeSelf());
    LogCapture log;
    screen->PlayMode("Default");
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_TRUE(log.Contains("Init Ad:---- Loading Screen"));
    // The wait counts game time: frozen, it does not run out.
    Time::SetTimeScale(0);
    Steps(4 * 60);
    EXPECT_FALSE(log.Contains("Loading scene"));
    Time::SetTimeScale(1);
    Steps(3 * 60 - 10);
    EXPECT_FALSE(log.Contains("Loading scene"));
    // The bar follows the load and counts 0.9 as full in the last frame of this scene (read after
    // the routines of each frame, before the next scene replaces this one).
    std::vector<float> fills;
    FillProbe* probe = screen->gameObject()->AddComponent<FillProbe>();
    probe->bar = screen->FillBar;
    probe->out = &fills;
    Steps(20);
    EXPECT_TRUE(log.Contains("Loading scene LevelSelection: mode Default"));
    EXPECT_EQ(engine_->scenes().activeSceneName(), "LevelSelection");
    ASSERT_FALSE(fills.empty());
    EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
    EXPECT_EQ(fills.back(), 1.0f);
    EXPECT_GT(std::count_if(fills.begin(), fills.end(), [](float f) { return f > 0 && f < 1; }), 0);
    EXPECT_EQ(Session().CurrentMode, "Default");
}

TEST_F(ModeSelection, ConfigurationFaultsAreNamedAndTheRestWorks) {
    StartSession();
    // No modes at all.
    Modes().modesData->clear();
    {
        LogCapture log;
        Kestra_ModeSelection* screen = OpenScene();
        EXPECT_TRUE(log.Contains("Modes Data not defined"));
        EXPECT_TRUE(screen->modeItems().empty());
    }
    // More modes than fixed entries: the missing one is named, the others are built and work.
    std::filesystem::remove(SavePath());
    StartEngine();
    StartSession();
    Modes().modesData->push_back(Modes_Data("Bonus", 3, 1, false));
    LogCapture log;
    Kestra_ModeSelection* screen = OpenScene();
    EXPECT_TRUE(log.Contains("SinglePanel 'Modes Panel' has 3 entries, none for mode Bonus"));
    EXPECT_EQ(screen->modeItems().size(), 3u);
    Entry("Default")->GetComponent<Button>()->Press();
    EXPECT_EQ(Session().CurrentMode, "Default");
}

TEST_F(ModeSelection, BackLeadsToThePreviousSceneAndOnAndroidSoDoesTheBackKey) {
    for (const char* platform : {"desktop", "android"}) {
        SCOPED_TRACE(platform);
        EngineOptions options = Options();
        options.platform = platform;
        StartEngine(options);
        StartSession();
        OpenScene();
        InputState& in = engine_->Service<InputState>();
        in.QueueKey(KeyCode::Escape, true);
        Steps(2);
        in.QueueKey(KeyCode::Escape, false);
        Steps(1);
        const bool android = std::string(platform) == "android";
        EXPECT_EQ(engine_->scenes().activeSceneName(), android ? "MainMenu" : "ModeSelection");
        if (!android) {
            FindObjectOfType<Kestra_ModeSelection>()->BackBtn();
            Steps(1);
            EXPECT_EQ(engine_->scenes().activeSceneName(), "MainMenu");
        }
    }
}

}  // namespace
}  // namespace kestra::test
