// The session state of the running game: the player's choices carried from the menus into the
// gameplay scene, the level's objective count and loss status, two session flags, the one-time
// start-up of all persistent state, and the relays to the gameplay scene's level controller.
#pragma once

#include <string>

namespace kestra {

class Kestra_GameController;

class GameManager {
  public:
    bool Initialized = false;             // true from the start of the first InitializeGame
    int CurrentLevel = 1;                 // 1-based level within CurrentMode
    int CurrentPlayer = 0;                // index of a playable character (logged only)
    std::string CurrentMode = "Default";  // a ModeTypes name
    std::string GameStatus;               // empty, or "Loose" once the level is lost
    int Objectives = 0;                   // objectives left in the level in progress
    bool SessionAd = false;               // an offer-wall video was completed in this run
    bool EditorSession = false;           // level set-up plays the controller's debug mode
    bool NitroBurning = false;            // nitro was burnt for the level in progress

    static constexpr const char* kLoose = "Loose";

    // The one session of this process (of the running engine); created on first access.
    static GameManager& Instance();

    // Loads the save file and brings up the mode and inventory managers, once per process.
    void InitializeGame();

    // Erases all progress: a new empty record, the file deleted and written again, then the
    // mode, inventory and player managers take the fresh record's lists and seed them from
    // their configured defaults, so that the game shows and saves the defaults.
    void ResetProgress();
    // Makes the managers that exist take the current record's (fresh) lists and seed them from
    // their configured defaults. Also run when a modified or unreadable save file is found while
    // the managers are up, so that they do not go on with lists the record no longer holds.
    void SeedManagersFromDefaults();

    // Relays to the level controller (the component on the object tagged "GameController").
    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

  private:
    static Kestra_GameController* FindController();
};

}  // namespace kestra
