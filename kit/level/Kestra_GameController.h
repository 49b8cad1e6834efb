// The gameplay scene's level controller: turns the level request its scene was loaded with (mode,
// level, character) into a playable level and follows it to its outcome. Spread over files by concern:
//   Kestra_GameController.cpp         start sequence, tutorial run, small shared helpers
//   Kestra_GameControllerSetup.cpp    mode and level selection, set-up steps, audio source
//   Kestra_GameControllerOutcome.cpp  level check, objectives, timer, outcome sequence, pause
//   Kestra_GameControllerRewards.cpp  reward bands, completion panel, next level, ad reward
//   Kestra_GameControllerNavigation.cpp  retry, next, menus, revive, the loading sequence
//   Kestra_GameControllerHold.cpp     what the level waits for: its objective, ads, the pause
//                                     menu, the window's focus; the pause and back keys
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/level/GameOver.h"
#include "kit/level/Game_Dialogues.h"
#include "kit/level/LevelCompleteUI.h"
#include "kit/level/SFX_Objects.h"
#include "kit/session/GameModesData.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/LevelCheckTarget.h"
#include "kit/session/LevelRequest.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"

namespace kestra {

struct TemplateRef;

class PathFollower;

class Kestra_GameController : public Component, public LevelCheckTarget {
  public:
    // Configured with the scene.
    Ref<GameObject> TuturialLevel;  // first child: the ride's start; carries the tutorial's path
    Ref<GameObject> TuturialEnv;
    Ref<GameObject> TuturialUI;
    Ref<Transform> GunHolder;  // one model per "Player" index, then one child left alone
    Ref<PathFollower> Walker;
    Scenes PreviousScene = Scenes::MainMenu;
    Scenes NextScene = Scenes::GamePlay;
    Game_Dialogues Game_Elements;
    SFX_Objects SFX_Elements;
    bool ShowLevelObjective = true;
    std::vector<GameModesData> gameModes;  // in the mode manager's order
    bool ReasonBased = false;
    std::vector<GameOver> States;  // loss reasons by number
    float GameWinDelay = 0;
    float GameLooseDelay = 0;
    LevelCompleteUI levelCompleteUI;
    Ref<GameObject> PlayerMain;
    ModeTypes debugMode = ModeTypes::Default;

    // State while the level runs.
    Ref<Transform> spawnPoints;
    Ref<GameObject> AudioSource_Parent;
    Ref<GameObject> FX_AudioSource;
    int minutes = 0;
    int seconds = 0;
    std::string time;
    int reward = 0;
    float TimePerct = 0;
    int currentLevel = 0;
    int FinishCount = 0;
    bool isTimerEnabled = false;
    bool TimerPaused = false;  // while true, the level timer's ticks do nothing
    std::vector<Level_Data> Levels;
    int PlayableLevels = 6;
    std::string currentMode;
    int adReward = 0;
    int LevelCoins = 0;
    int LevelGems = 0;
    float LevelTime = 0;

    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kPlayerKey = "Player";
    static constexpr const char* kTutorialKey = "Tutorial";
    // Loss reasons: what a bullet reports, and what the timer reports when the time is up.
    static constexpr int kShotReason = 0;
    static constexpr int kTimeUpReason = 1;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    // Set-up.
    void SetVolume();
    void Init();
    bool InitializeModesData();
    GameModesData* FindModeData(const std::string& modeType);
    void InitializeLevel();
    void ActivateLevel();
    void LevelSpecificDecisions();
    void SpawnItem(const TemplateRef& Item, Transform* Position);
    void InitializeAudio(const std::string& name);
    void TutorialCompleted();
    int SpecifyCurrentLevel() const;

    // Objectives, timer and outcome.
    void OnLevelCheck(int reasonIndex) override;
    void ActivateFinishPoint();
    void ShowInstruction();
    void GameTimer();
    void ConvertTime();
    void SetGameOverReason(int reasonIndex);
    void DisableAudio();
    void ShowAd();
    void ShowAlertObject(int index);
    void PauseGame();
    void ResumeGame();

    // Rewards and the completion panel.
    void GiveRewards();
    void CalculateRewardAmount(int index);
    InventoryItem GetReward(int index) const;
    void SetLevelRewards(const std::string& rewardName, int rewardAmount);
    void _2XReward();
    void UpdateLevelCompleteUI();
    void UpdateLevel();
    // Keeps the won level's time and reward band for its level tile (LevelTime holds the
    // seconds spent).
    void RecordLevelResult();

    // Leaving the scene, and continuing a lost level.
    void RetryLevel();
    void NextLevel();
    void MainMenu();
    void ModeSelection();
    void Revive();

    // True while a level is set up and neither won nor lost (reports are acted on).
    bool LevelInPlay() const { return levelReady_ && !outcomeStarted_; }
    // True once the win or loss sequence has begun (until a revive).
    bool OutcomeStarted() const override { return outcomeStarted_; }
    void SetTimerPaused(bool paused) override { TimerPaused = paused; }
    // True while the level waits behind its objective: neither the ride nor the timer has begun.
    bool WaitingForObjective() const { return waitingForObjective_; }
    // True while the pause menu holds the game.
    bool Paused() const { return menuPaused_; }
    // True once this play has been revived (a play is revived at most once).
    bool Revived() const { return revived_; }

  private:
    Routine OnLevelStatus();
    Routine LevelStart(std::string levelName, std::optional<LevelRequest> choice);
    // `choice` travels with the load to the next gameplay scene.
    void LoadThroughLoadingScreen(const std::string& sceneName, std::optional<LevelRequest> choice = {});
    // What this scene plays: the request it was loaded with (or that a scenario gave it since),
    // else the one set up from the session when it was loaded with none.
    LevelRequest CurrentRequest() const;
    // The level being played, or nullptr outside a set-up level.
    Level_Data* CurrentLevelData();
    const Level_Data* CurrentLevelData() const;
    void PlayOnEffects(const AudioClip& clip);
    void LeaveForUnheldLevel(const std::string& why);
    static Component* FindInChildren(GameObject* root, const char* typeName);
    // The ride and the timer: started once the level's objective has been read.
    void StartRide();
    // Time scale and audio from what holds the game now: the pause menu, an ad, a lost level.
    void ApplyHold();
    void OnFocusChanged(bool focused);
    void OpenPauseMenu();
    void ClosePauseMenu();
    // Escape or P: pause a level in play; with the pause menu up, close its top panel.
    void BackKey();
    // The play can be paused: the tutorial ride, or a level set up and without an outcome.
    bool Pausable() const;

    bool levelReady_ = false;      // the level run completed its set-up
    bool outcomeStarted_ = false;  // the win or loss sequence has begun
    bool leaving_ = false;         // a scene load sequence has started
    bool tutorialRun_ = false;
    bool waitingForObjective_ = false;
    bool rideStarted_ = false;
    bool menuPaused_ = false;
    bool adHold_ = false;
    bool lossFrozen_ = false;  // the failure panel holds the game until a revive
    bool revived_ = false;
    LevelRequest request_;  // resolved at set-up
    int focusListener_ = 0;
    int modeUnlockedListener_ = 0;
    uint64_t outcomeRoutine_ = 0;  // the outcome sequence in progress
};

}  // namespace kestra
