// The session state of the running game: the player's choices carried from the menus into the
// gameplay scene, the level's objective count and loss status, two session flags, and the relays
// to the gameplay scene's level controller. The persistent state is brought up once by the kit's
// start-up (KitStartup), which sets Initialized.
#pragma once

#include <string>

#include "kit/session/LevelRequest.h"

namespace kestra {

class LevelCheckTarget;

class GameManager {
  public:
    bool Initialized = false;  // true once the kit's start-up has begun
    // The mode and level of the level request that the scene in play was loaded with, for
    // reading; written by TakeLevelRequest alone. The request's character is the level's own.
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

    // Records the mode and level of the request a scene was loaded with (the kit's start-up
    // hands over each one).
    void TakeLevelRequest(const LevelRequest& request);

    // Erases all progress: a new empty record, the file deleted and written again, then the
    // record's replacement is announced (Kestra_SaveLoad::RecordReplaced), on which the managers
    // take the fresh record's lists and seed them from their configured defaults, so that the
    // game shows and saves the defaults.
    void ResetProgress();

    // Relays to the level controller (the LevelCheckTarget on the object tagged "GameController").
    void TaskComplete();
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

  private:
    static LevelCheckTarget* FindController();
};

}  // namespace kestra
