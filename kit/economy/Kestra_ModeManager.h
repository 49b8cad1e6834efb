// Every game mode's open levels and lock state, kept in the save record, and the unlock
// conditions that open a locked mode. A persistent singleton made from the template
// "Runtime Prefabs/Kestra_ModeManager" at session start-up.
#pragma once

#include <string>
#include <vector>

#include "kit/economy/GameModeHandler.h"
#include "kit/session/EngineInstance.h"
#include "kit/session/Modes_Data.h"
#include "kit/session/SharedList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace kestra {

class Kestra_ModeManager : public Component, public EngineInstance<Kestra_ModeManager> {
  public:
    static constexpr const char* kTemplatePath = "Runtime Prefabs/Kestra_ModeManager";

    bool resetData = false;                  // seed the modes anew at every start
    SharedList<Modes_Data> modesData;        // the save record's mode list (the same list object)
    std::vector<GameModeHandler> gameModes;  // configured, in the order the modes are shown and saved

    void Awake() override;

    // Raised with the mode's position when a check of the conditions opens a locked mode (the
    // level controller shows that mode's alert). One event per running engine, so that it
    // outlives a manager that is replaced.
    static Event<int>& ModeUnlocked();

    // Adopts or seeds the saved modes, then checks the unlock conditions.
    void Initialize();
    // Re-evaluates the lock state of every configured mode and saves.
    void CheckConditions();
    // The first saved mode with this exact name; nullptr when none.
    Modes_Data* GetMode_Data(const std::string& modeName);
    // Its position in the saved list, or -1.
    int GetMode_Index(const std::string& modeName);
    // True when the mode exists and is locked.
    bool ChecklockMode(const std::string& modeName);
    // Opens the named mode and saves (an unknown name logs "Mode not found" and saves).
    void UnlockMode(const std::string& modeName);
    // Sets the open levels of every saved mode with this name, then saves.
    void UpdateUnlockLevels(const std::string& modeName, int unlckLevels);
    // Stores the list into the current save record and saves the file.
    void SaveModesData();

    // After a progress reset: takes the fresh record's list, seeds it from the configuration,
    // saves and checks the conditions.
    void SeedFromConfiguration();

  private:
    void TakeSavedList();
    void Seed();
    bool ConditionsMet(const GameModeHandler& handler) const;
};

}  // namespace kestra
