/*
 * Checks how game modes are seeded, saved and unlocked as levels are won. A manager takes its
 * configured modes, adopts saved progress unless told to reset it, and shares one mode list with
 * the save record. UpdateUnlockLevels stores progress, and CheckConditions compares it with each
 * mode's conditions, opens the modes that qualify and writes the result. Conditions are matched to
 * saved entries by position, so the order of the two lists matters. Tests compare the live list
 * with the one parsed from the file.
 */
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/level/Kestra_GameController.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

// Leaving out the conditions describes a mode that the next check opens.
GameModeHandler Handler(ModeTypes type, int levels, std::vector<ModeUnlockConditions> conditions = {}) {
    return GameModeHandler{type, levels, std::move(conditions)};
}

class ModeManager : public SessionFixture {
  protected:
    // A manager placed in the first scene: it brings the session up itself.
    Kestra_ModeManager* Make(std::vector<GameModeHandler> modes, bool resetData = false) {
        return MakeConfigured<Kestra_ModeManager>([&](Kestra_ModeManager& m) {
            m.gameModes = std::move(modes);
            m.resetData = resetData;
        });
    }

    // Rebuilds the entries in file order, so a comparison with the live list covers the order as
    // well as the values.
    std::vector<Modes_Data> SavedModes() const {
        std::vector<Modes_Data> out;
        auto v = ParseJson(ReadSave());
        for (const Value& m : v->Find("modesData")->AsArray())
            out.emplace_back(m.Find("ModeName")->AsString(), static_cast<int>(m.Find("TotalLevels")->AsInt()),
                             static_cast<int>(m.Find("unlockedLevels")->AsInt()), m.Find("locked")->AsBool());
        return out;
    }
};

TEST_F(ModeManager, FirstStartSeedsTheConfiguredModes) {
    StartSession();
    std::vector<Modes_Data> expected = {Modes_Data("Default", 8, 1, false), Modes_Data("Endless", 6, 1, true),
                                        Modes_Data("Simulator", 6, 1, true)};
    EXPECT_EQ(*Modes().modesData, expected);
    EXPECT_EQ(SavedModes(), expected);
    EXPECT_EQ(Modes().modesData, Record().modesData);  // one list object
}

// The counts are open levels, one more than the levels won. With 3 of Default open, 2 are won,
// which is too few for Endless; 4 open means 3 won, which is enough. Row {3, 2} opens Simulator
// while Endless itself stays locked, since Simulator asks for a won level of Endless and not for
// Endless to be open.
struct ConditionCase {
    int defaultLevels;
    int endlessLevels;
    bool endlessLocked;
    bool simulatorLocked;
};

// Endless needs 3 won levels of Default; Simulator needs 2 of Default and 1 of Endless.
const ConditionCase kConditionCases[] = {
    {1, 1, true, true}, {3, 1, true, true},  {4, 1, false, true},  {4, 2, false, false},
    {2, 5, true, true}, {3, 2, true, false}, {9, 9, false, false},
};

TEST_F(ModeManager, AModeOpensWhenAllItsConditionsHold) {
    Kestra_ModeManager* m =
        Make({Handler(ModeTypes::Default, 8), Handler(ModeTypes::Endless, 6, {{ModeTypes::Default, 3}}),
              Handler(ModeTypes::Simulator, 6, {{ModeTypes::Default, 2}, {ModeTypes::Endless, 1}})});
    ASSERT_NE(m, nullptr);
    for (const ConditionCase& c : kConditionCases) {
        SCOPED_TRACE(std::to_string(c.defaultLevels) + " / " + std::to_string(c.endlessLevels));
        auto& modes = *m->modesData;
        modes[0].unlockedLevels = c.defaultLevels;
        // Both modes are locked again for each row, because an unlock from an earlier row would
        // otherwise remain.
        modes[1] = Modes_Data("Endless", 6, c.endlessLevels, true);
        modes[2] = Modes_Data("Simulator", 6, 1, true);
        m->CheckConditions();
        EXPECT_FALSE(m->ChecklockMode("Default"));
        EXPECT_EQ(m->ChecklockMode("Endless"), c.endlessLocked);
        EXPECT_EQ(m->ChecklockMode("Simulator"), c.simulatorLocked);
        // The edits above bypass saving, so the match shows that CheckConditions writes the list,
        // even in rows where nothing opens.
        EXPECT_EQ(SavedModes(), *m->modesData);
    }
}

TEST_F(ModeManager, UnlockShowsTheAlertAndLogsOnce) {
    StartSession();
    GameObject* level = engine_->world().CreateObject("GameController");
    level->tag = "GameController";
    auto* controller = level->AddComponent<Kestra_GameController>();
    GameObject* alert = engine_->world().CreateObject("Endless alert");
    alert->SetActive(false);
    controller->gameModes.resize(3);
    // The index is the mode's position in the configuration, where Endless is second.
    controller->gameModes[1].alertObject = alert;

    LogCapture log;
    // Three open levels mean two won, one short of what Endless needs.
    Modes().UpdateUnlockLevels("Default", 3);
    Modes().CheckConditions();
    EXPECT_TRUE(Modes().ChecklockMode("Endless"));
    EXPECT_FALSE(alert->activeSelf());

    Modes().UpdateUnlockLevels("Default", 4);  // level 3 won
    Modes().CheckConditions();
    EXPECT_FALSE(Modes().ChecklockMode("Endless"));
    EXPECT_TRUE(alert->activeSelf());
    // Endless is already open, so a repeated check must not announce it again.
    Modes().CheckConditions();
    EXPECT_EQ(log.Count("New Mode Unlocked  Endless"), 1);
    EXPECT_TRUE(Modes().ChecklockMode("Simulator"));
}

TEST_F(ModeManager, SavedProgressIsAdoptedOrDiscardedByResetData) {
    StartSession();
    Modes().UpdateUnlockLevels("Default", 5);

    StartEngine();
    StartSession();
    EXPECT_EQ(Modes().GetMode_Data("Default")->unlockedLevels, 5);
    // The test makes no call to CheckConditions, yet Endless is open after the restart with five
    // levels of Default.
    EXPECT_FALSE(Modes().ChecklockMode("Endless"));

    StartEngine();
    Kestra_ModeManager* m =
        Make({Handler(ModeTypes::Default, 4), Handler(ModeTypes::Endless, 2, {{ModeTypes::Default, 1}})},
             /*resetData=*/true);
    // The reset takes Default back to one open level, so none is won and Endless, which needs one,
    // stays locked. The five saved levels would have opened it.
    EXPECT_EQ(*m->modesData, (std::vector<Modes_Data>{Modes_Data("Default", 4, 1, false),
                                                      Modes_Data("Endless", 2, 1, true)}));
    EXPECT_EQ(SavedModes(), *m->modesData);
}

TEST_F(ModeManager, ConditionsPairWithSavedEntriesByPosition) {
    // The saved list holds Endless first; the configuration's first handler has no conditions.
    SaveData::Instance() = std::make_shared<SaveData>();
    *Record().modesData = {Modes_Data("Endless", 6, 1, true), Modes_Data("Default", 8, 1, true)};
    // Written before Make, so that the manager finds this list when it starts.
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    Kestra_ModeManager* m =
        Make({Handler(ModeTypes::Default, 8), Handler(ModeTypes::Endless, 6, {{ModeTypes::Default, 3}})});
    // Saved entry 0 is Endless but gets the first handler's empty conditions, so it opens.
    // Default, at position 1, gets the demand for three won levels and has none.
    EXPECT_FALSE(m->ChecklockMode("Endless"));
    EXPECT_TRUE(m->ChecklockMode("Default"));
}

TEST_F(ModeManager, UnknownNamesFindNothingAndChangeNothing) {
    StartSession();
    // A copy of the list, not another pointer to it, so later changes would show.
    std::vector<Modes_Data> before = *Modes().modesData;
    LogCapture log;
    EXPECT_EQ(Modes().GetMode_Data("default"), nullptr);
    EXPECT_EQ(Modes().GetMode_Index("Arcade"), -1);
    // An unknown mode answers as not locked, so false does not prove that the mode exists.
    EXPECT_FALSE(Modes().ChecklockMode("Arcade"));
    Modes().UnlockMode("endless");
    // The capture also covers the three lookups above, so one of these four calls logs the
    // message.
    EXPECT_EQ(log.Count("Mode not found"), 1);
    Modes().UpdateUnlockLevels("Arcade", 4);
    EXPECT_EQ(*Modes().modesData, before);
    EXPECT_EQ(SavedModes(), before);

    // Unlocking by name skips the conditions and is saved at once.
    Modes().UnlockMode("Simulator");
    EXPECT_FALSE(Modes().ChecklockMode("Simulator"));
    EXPECT_FALSE(SavedModes()[2].locked);
    EXPECT_EQ(Modes().GetMode_Index("Simulator"), 2);
}

TEST_F(ModeManager, UpdateUnlockLevelsSetsTheValue) {
    StartSession();
    Modes().UpdateUnlockLevels("Endless", 6);
    // The second call lowers the value from 6 to 2, so a caller that wants to keep progress has to
    // compare first.
    Modes().UpdateUnlockLevels("Endless", 2);
    EXPECT_EQ(Modes().GetMode_Data("Endless")->unlockedLevels, 2);
    EXPECT_EQ(SavedModes()[1].unlockedLevels, 2);
}

TEST_F(ModeManager, ConfigurationFaultsAreLogged) {
    {
        LogCapture log;
        Make({});
        EXPECT_EQ(log.Count("No Modes Defined"), 1);
    }
    StartEngine();
    SaveData::Instance() = std::make_shared<SaveData>();
    *Record().modesData = {Modes_Data("Default", 8, 1, true)};
    ASSERT_TRUE(Kestra_SaveLoad::SaveProgress());
    LogCapture log;
    // Two modes are configured and one is saved, which sets off the message.
    Kestra_ModeManager* m = Make({Handler(ModeTypes::Default, 8), Handler(ModeTypes::Endless, 6)});
    EXPECT_EQ(
        log.Count(
            "Modes Manager contains more modes than saved file (REMOVE EXTRA MODES OR TURN ON RESET DATA)"),
        1);
    EXPECT_TRUE(m->ChecklockMode("Default"));  // no check at start-up
    m->CheckConditions();                      // later checks cover the saved indices
    // Default has no conditions, so the first check that runs opens it.
    EXPECT_FALSE(m->ChecklockMode("Default"));
}

TEST_F(ModeManager, ASecondCopyDestroysItself) {
    StartSession();
    Kestra_ModeManager* first = Kestra_ModeManager::Instance();
    // The extra copy has one mode and the first has three, so the size check below also shows that
    // the shared list was not replaced.
    Make({Handler(ModeTypes::Default, 1)});
    EXPECT_EQ(Kestra_ModeManager::Instance(), first);
    EXPECT_EQ(engine_->world().FindObjectsOfType<Kestra_ModeManager>().size(), 1u);
    EXPECT_EQ(first->modesData->size(), 3u);
}

}  // namespace
}  // namespace kestra::test
