/*
 * Checks the session object together with the mode, inventory and player managers and the save
 * file behind them. Most tests start a session, change progress through a manager, and compare the
 * managers with the record or with the text on disk. Calling StartEngine again within a test
 * stands for the next run of the game, which finds the save file of the run before. The relay
 * tests skip the session start and call the session object directly, with or without a level
 * controller in the world.
 */
#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "kit/startup/KitStartup.h"
#include "platform/content/SceneManager.h"
#include "platform/io/Sha256.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

class SessionState : public SessionFixture {
  protected:
    // Puts a tagged level controller into the current world. A test that does not call this runs
    // without one, which is the second case the relay tests cover.
    Kestra_GameController* AddController() {
        GameObject* o = engine_->world().CreateObject("Level");
        o->tag = "GameController";
        return o->AddComponent<Kestra_GameController>();
    }
};

TEST_F(SessionState, StartsWithTheInitialValues) {
    GameManager& s = Session();
    EXPECT_FALSE(s.Initialized);
    EXPECT_EQ(s.CurrentMode, "Default");
    EXPECT_EQ(s.CurrentLevel, 1);
    EXPECT_EQ(s.CurrentPlayer, 0);
    EXPECT_EQ(s.GameStatus, "");
    EXPECT_EQ(s.Objectives, 0);
    EXPECT_FALSE(s.SessionAd);
    EXPECT_FALSE(s.EditorSession);
    // Reading the session's fields must not create the save record either; that waits for the game
    // to be initialised.
    EXPECT_FALSE(SaveData::Instance());
    EXPECT_FALSE(Files::Exists(SavePath()));  // the access alone loads nothing
}

TEST_F(SessionState, InitializeGameRunsOnce) {
    LogCapture log;
    KitStartup::InitializeGame();
    KitStartup::InitializeGame();
    EXPECT_TRUE(Session().Initialized);
    EXPECT_EQ(log.Count("New Game Creation Successful"), 1);
    // Counts the objects in the world and does not just ask for the instance, so a second manager
    // created beside the first would be noticed.
    EXPECT_EQ(engine_->world().FindObjectsOfType<Kestra_ModeManager>().size(), 1u);
    EXPECT_EQ(engine_->world().FindObjectsOfType<Kestra_InventoryManager>().size(), 1u);
    EXPECT_TRUE(Kestra_ModeManager::Instance()->gameObject()->persistent());
    EXPECT_TRUE(Kestra_InventoryManager::Instance()->gameObject()->persistent());
    EXPECT_EQ(Kestra_PlayerManager::Existing(), nullptr);  // the roster comes up on first use

    // The managers outlive a scene change.
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("Sandbox"));
    EXPECT_NE(Kestra_ModeManager::Instance(), nullptr);
    EXPECT_NE(Kestra_InventoryManager::Instance(), nullptr);
}

TEST_F(SessionState, ASecondRunLoadsTheSavedFile) {
    StartSession();
    // The new game starts with 500 coins, so the next run must find 525. Nothing here saves
    // explicitly: AddCoin itself has to bring the change into the file.
    Inventory().AddCoin(25);
    StartEngine();
    LogCapture log;
    StartSession();
    EXPECT_TRUE(log.Contains("Game Load Successful --> " + SavePath()));
    // A file written by the game must pass its own modification check.
    EXPECT_FALSE(log.Contains("modification"));
    EXPECT_EQ(Inventory().Coins(), 525);
}

TEST_F(SessionState, RelaysReachTheLevelController) {
    Kestra_GameController* controller = AddController();
    GameManager& s = Session();
    // Two objectives and three completions: the counter goes 2, 1, 0 and then stays at 0 instead
    // of turning negative.
    s.Objectives = 2;
    s.TaskComplete();
    s.TaskComplete();
    s.TaskComplete();
    EXPECT_EQ(s.Objectives, 0);
    s.PauseTimer();
    EXPECT_TRUE(controller->TimerPaused);
    s.ResumeTimer();
    EXPECT_FALSE(controller->TimerPaused);

    LogCapture log;
    // The first call sets the status and the second is reported as a repeat, so the message
    // appears once for two calls. The status reads the same afterwards.
    s.GameLoose(1);
    s.GameLoose(0);
    EXPECT_EQ(s.GameStatus, "Loose");
    EXPECT_EQ(log.Count("Game loose being called multiple times !"), 1);
}

// With no controller to pass the calls on to, the session must still keep its own state: the
// objective count falls from 1 to 0 and the status changes.
TEST_F(SessionState, RelaysWithoutAControllerStillCount) {
    GameManager& s = Session();
    s.Objectives = 1;
    s.TaskComplete();
    s.PauseTimer();
    s.GameLoose(0);
    EXPECT_EQ(s.Objectives, 0);
    EXPECT_EQ(s.GameStatus, "Loose");
}

TEST_F(SessionState, ResetProgressBringsBackTheDefaults) {
    StartSession();
    // Taken before anything changes, as the exact text that the reset has to write again.
    std::string fresh = ReadSave();
    Inventory().AddCoin(1000);
    Modes().UpdateUnlockLevels("Default", 5);
    Modes().CheckConditions();
    Kestra_PlayerManager::Instance().UnlockPlayer(4);
    // Makes sure the mode was really open before the reset; otherwise the later check that it is
    // locked would prove nothing.
    ASSERT_FALSE(Modes().ChecklockMode("Endless"));

    LogCapture log;
    Session().ResetProgress();
    EXPECT_TRUE(log.Contains("New Game Creation Successful --> " + SavePath()));
    EXPECT_EQ(Inventory().Coins(), 500);
    EXPECT_EQ(Modes().GetMode_Data("Default")->unlockedLevels, 1);
    EXPECT_TRUE(Modes().ChecklockMode("Endless"));
    EXPECT_TRUE(Kestra_PlayerManager::Instance().UnlockedPlayers->empty());
    // The managers and the record must agree after the reset. Renewing only one side would leave
    // later changes out of the save.
    EXPECT_EQ(Inventory().items, Record().items);
    EXPECT_EQ(Modes().modesData, Record().modesData);
    EXPECT_EQ(ReadSave(), fresh);

    // The defaults themselves were not spent by the earlier game.
    Inventory().AddCoin(-100);
    // The coins go from 500 to 400 and back to 500, so the second reset must start from unspent
    // defaults too.
    Session().ResetProgress();
    EXPECT_EQ(Inventory().Coins(), 500);
}

// A file modified while the managers are up (the inventory panel reads it again) resets them
// to their defaults instead of leaving them with lists the record no longer holds.
TEST_F(SessionState, ModifiedFileFoundDuringPlayReseedsTheManagers) {
    StartSession();
    Inventory().AddCoin(50);
    Modes().UpdateUnlockLevels("Default", 3);
    std::string text = ReadSave();
    // 500 coins plus 50 make 550. The replacement is as long as the 13 characters it covers, so
    // only the amount changes and the stored hash no longer fits the text. If the amount were not
    // found, replace would throw and fail the test.
    text.replace(text.find("\"Amount\": 550"), 13, "\"Amount\": 950");
    WriteSave(text);

    LogCapture log;
    Kestra_SaveLoad::LoadProgress();
    EXPECT_TRUE(log.Contains("Save file modification detected, Resetting your progress !"));
    EXPECT_EQ(Inventory().Coins(), 500);
    // Stops here if the mode list came back empty, since the next line dereferences the entry.
    ASSERT_NE(Modes().GetMode_Data("Default"), nullptr);
    EXPECT_EQ(Modes().GetMode_Data("Default")->unlockedLevels, 1);
    EXPECT_EQ(Inventory().items, Record().items);
    auto saved = ParseJson(ReadSave());
    // The reset must also reach the file, which held an empty-handed match for neither list: three
    // modes and six items are expected again.
    EXPECT_EQ(saved->Find("modesData")->Size(), 3u);
    EXPECT_EQ(saved->Find("items")->Size(), 6u);
}

// The start scene brings the session up in its first frame; a hand-edited save is caught on
// the next run and the defaults come back.
TEST_F(SessionState, StartSceneSeedsAndDetectsAModifiedFile) {
    EXPECT_FALSE(Session().Initialized);
    InitializeSession();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("SplashScreen"));
    Steps(120);
    ASSERT_TRUE(Session().Initialized);
    std::string text = ReadSave();
    auto saved = ParseJson(text);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->Find("modesData")->Size(), 3u);
    EXPECT_EQ(saved->Find("items")->Size(), 6u);
    std::string digest = saved->Find("hashOfSaveData")->AsString();
    // The digest is computed over the text with its own value left empty. Cutting out just those
    // characters, and keeping the quotes around them, rebuilds the hashed text.
    std::string blanked = text;
    blanked.replace(blanked.find(digest), digest.size(), "");
    EXPECT_EQ(Sha256Hex(blanked), digest);

    // The amount changes but the digest stays, which is what the next run has to notice.
    std::string raised = text;
    raised.replace(raised.find("\"Amount\": 500"), 13, "\"Amount\": 900");
    WriteSave(raised);
    StartEngine();
    LogCapture log;
    InitializeSession();
    ASSERT_TRUE(engine_->scenes().LoadSceneNow("SplashScreen"));
    Steps(120);
    EXPECT_EQ(log.Count("Save file modification detected, Resetting your progress !"), 1);
    EXPECT_EQ(Inventory().Coins(), 500);
    // The defaults are written again character for character, digest included, so the file must
    // not contain anything that differs between runs.
    EXPECT_EQ(ReadSave(), text);
}

}  // namespace
}  // namespace kestra::test
