// The kit's start-up: once per engine, before the first scene, and the only place that brings the
// session up; screens and managers made afterwards find the record without starting anything.
#include <string>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/startup/KitStartup.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// A screen of a kind the kit does not know, with no start-up line of its own: it reads the saved
// gems when it wakes and again in its first frame.
class GemsReader : public Component {
  public:
    int atAwake = -1;
    int atStart = -1;
    void Awake() override { atAwake = Read(); }
    void Start() override { atStart = Read(); }

  private:
    static int Read() {
        Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
        return inventory ? inventory->Gems() : -1;
    }
};

class KitStart : public SessionFixture {
  protected:
    // A previous run that left 15 gems in the save file (10 configured, 5 earned).
    void EarnFiveGemsInAPreviousRun() {
        KitStartup::InitializeGame();
        Inventory().AddGems(5);
        StartEngine();
    }
};

TEST_F(KitStart, RunsOncePerEngineAndLoadsTheFileOnce) {
    EarnFiveGemsInAPreviousRun();
    LogCapture log;
    KitStartup::InitializeGame();
    KitStartup::InitializeGame();
    EXPECT_TRUE(Session().Initialized);
    EXPECT_EQ(log.Count("Game Load Successful"), 1);
    EXPECT_EQ(engine_->world().FindObjectsOfType<Kestra_ModeManager>().size(), 1u);
    EXPECT_EQ(engine_->world().FindObjectsOfType<Kestra_InventoryManager>().size(), 1u);

    // A new engine is a new run: it starts afresh and needs its own start-up.
    StartEngine();
    EXPECT_FALSE(Session().Initialized);
    EXPECT_EQ(Kestra_InventoryManager::Instance(), nullptr);
}

TEST_F(KitStart, ScreensOfTheFirstSceneAndLaterOnesReadTheRecord) {
    EarnFiveGemsInAPreviousRun();
    KitStartup::InitializeGame();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Sandbox"));
    // The managers were made before the scene and survived its load.
    ASSERT_NE(Kestra_InventoryManager::Instance(), nullptr);

    auto* reader = engine_->world().CreateObject("Screen")->AddComponent<GemsReader>();
    EXPECT_EQ(reader->atAwake, 15);
    Steps(1);
    EXPECT_EQ(reader->atStart, 15);
}

TEST_F(KitStart, ManagersMadeBeforeItWaitAndKeepTheFile) {
    EarnFiveGemsInAPreviousRun();
    const std::string saved = ReadSave();
    // Managers placed in a scene ahead of the start-up: they must not seed and save their
    // configured defaults over the player's file.
    GameObject* modesObject = engine_->world().CreateObject("Modes");
    modesObject->SetActive(false);
    modesObject->AddComponent<Kestra_ModeManager>()->gameModes = {{ModeTypes::Default, 2, {}}};
    modesObject->SetActive(true);
    GameObject* inventoryObject = engine_->world().CreateObject("Inventory");
    inventoryObject->SetActive(false);
    inventoryObject->AddComponent<Kestra_InventoryManager>()->items->assign(
        {{Items::Coins, 1}, {Items::Gems, 2}});
    inventoryObject->SetActive(true);
    Steps(1);
    EXPECT_EQ(ReadSave(), saved);

    KitStartup::InitializeGame();
    EXPECT_EQ(Kestra_ModeManager::Instance(), modesObject->GetComponent<Kestra_ModeManager>());
    EXPECT_EQ(Kestra_InventoryManager::Instance(), inventoryObject->GetComponent<Kestra_InventoryManager>());
    // The saved lists, not the placed managers' defaults.
    EXPECT_EQ(Modes().modesData, Record().modesData);
    EXPECT_EQ(Modes().modesData->size(), 3u);
    EXPECT_EQ(Inventory().items, Record().items);
    EXPECT_EQ(Inventory().Gems(), 15);
    EXPECT_EQ(ReadSave(), saved);
}

// A modified file found at the start-up while the managers of the first scene are already up: the
// progress resets and the file holds the defaults, byte for byte as on a first start.
TEST_F(KitStart, AModifiedFileWithTheManagersUpResetsToTheFirstStartsFile) {
    KitStartup::InitializeGame();
    const std::string firstStart = ReadSave();
    Inventory().AddGems(5);
    std::string raised = ReadSave();
    raised.replace(raised.find("\"Amount\": 15"), 13, "\"Amount\": 99");
    WriteSave(raised);

    StartEngine();
    Instantiate(LoadTemplate(Kestra_ModeManager::kTemplatePath));
    Instantiate(LoadTemplate(Kestra_InventoryManager::kTemplatePath));
    LogCapture log;
    KitStartup::InitializeGame();
    EXPECT_EQ(log.Count("Save file modification detected, Resetting your progress !"), 1);
    EXPECT_EQ(ReadSave(), firstStart);
    EXPECT_EQ(Inventory().Gems(), 10);
    EXPECT_EQ(Inventory().items, Record().items);
    EXPECT_EQ(Modes().modesData, Record().modesData);
}

}  // namespace
}  // namespace kestra::test
