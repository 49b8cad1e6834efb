/*
 * Brings a gameplay scene from load to a running level. Start resets what the previous scene may
 * have left behind, then Init resolves the level request and takes one of three ways: nothing to
 * set up, the first-run tutorial ride, or the requested level. Only the last sets levelReady_,
 * which the pause and outcome code test. Finishing the tutorial stores its flag and reloads the
 * scene, so the same request then leads to the level. Listeners are paired: mode alerts with
 * enable and disable, window focus with start and destroy.
 */
#include "kit/level/Kestra_GameController.h"

#include <string>

#include "kit/economy/Kestra_ModeManager.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/motion/PathFollower.h"
#include "platform/services/ApplicationFocus.h"

namespace kestra {

void Kestra_GameController::Start() {
    GameManager::Instance().GameStatus.clear();
    // Time scale and audio pause are engine-wide, and a scene left from its pause menu or failure
    // panel can leave them stopped.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    SetVolume();
    // The listener holds a Ref rather than the raw pointer, so a call that comes after this
    // component is gone does nothing.
    Ref<Kestra_GameController> self(this);
    focusListener_ = Engine::Get().Service<ApplicationFocus>().onFocusChanged.AddListener([self](bool on) {
        if (Kestra_GameController* me = self.Get()) me->OnFocusChanged(on);
    });
    Init();
}

void Kestra_GameController::OnEnable() {
    // A mode opened while the controller is active shows its alert here.
    if (modeUnlockedListener_) return;
    Ref<Kestra_GameController> self(this);
    modeUnlockedListener_ = Kestra_ModeManager::ModeUnlocked().AddListener([self](int mode) {
        if (Kestra_GameController* me = self.Get()) me->ShowAlertObject(mode);
    });
}

void Kestra_GameController::OnDisable() {
    if (Engine::Current() && modeUnlockedListener_)
        Kestra_ModeManager::ModeUnlocked().RemoveListener(modeUnlockedListener_);
    // Cleared even when no engine is left to unsubscribe from; OnEnable subscribes again only when
    // this is 0.
    modeUnlockedListener_ = 0;
}

void Kestra_GameController::OnDestroy() {
    if (Engine* engine = Engine::Current(); engine && focusListener_)
        engine->Service<ApplicationFocus>().onFocusChanged.RemoveListener(focusListener_);
    focusListener_ = 0;
}

void Kestra_GameController::SetVolume() {
    // Sound is on when the key was never stored; a stored value other than 1 mutes.
    const float volume = Prefs::GetInt(kSoundKey, 1) == 1 ? 1.0f : 0.0f;
    for (AudioSource* source : FindObjectsOfType<AudioSource>()) source->SetVolume(volume);
}

void Kestra_GameController::Init() {
    GameManager& session = GameManager::Instance();
    // The level request this scene was loaded with; a scene loaded without one (started by
    // itself) plays the session's mode and level with the stored character.
    if (const LevelRequest* loaded = ActiveLevelRequest())
        request_ = *loaded;
    else
        request_ = LevelRequest{session.CurrentMode, session.CurrentLevel, Prefs::GetInt(kPlayerKey, 0)};
    Log::Info(std::to_string(session.CurrentPlayer));

    if (Transform* holder = GunHolder.Get()) {
        const int chosen = request_.character;
        const auto& models = holder->children();
        // With five children, indices 0 to 3 are switched and the last is left alone. A character
        // outside that range hides all four.
        for (int i = 0; i + 1 < static_cast<int>(models.size()); ++i)
            models[static_cast<size_t>(i)]->gameObject()->SetActive(i == chosen);
    }

    if (gameModes.empty() && !TuturialLevel) {
        // A scene that only borrows the controller (a demo of level objects) has nothing to set up.
        Log::Info("Kestra_GameController on '" + gameObject()->Path() + "': the scene holds no levels");
        return;
    }

    // A missing key reads as 0, so a new player gets the ride. levelReady_ stays false on this
    // path, and tutorialRun_ is what lets Pausable allow a pause.
    if (Prefs::GetInt(kTutorialKey, 0) == 0) {
        // The first-run tutorial ride: no mode, level, objectives or timer.
        tutorialRun_ = true;
        for (auto* part : {TuturialUI.Get(), TuturialEnv.Get(), TuturialLevel.Get()})
            if (part) part->SetActive(true);
        GameObject* ride = TuturialLevel.Get();
        if (!ride) {
            Log::Error("Kestra_GameController on '" + gameObject()->Path() + "': no TuturialLevel to ride");
            return;
        }
        // Without a start child the player keeps its place and the ride still begins.
        if (GameObject* player = PlayerMain.Get(); player && !ride->transform().children().empty()) {
            const Transform* start = ride->transform().children().front();
            player->transform().SetPositionAndRotation(start->position(), start->rotation());
        }
        if (PathFollower* walker = Walker.Get()) {
            walker->SetPath(ride);
            walker->SetSpeed(2);
            walker->StartMove();
        }
        return;
    }

    currentLevel = request_.level;
    if (!InitializeModesData()) return;
    if (!CurrentLevelData()) {
        LeaveForUnheldLevel("the scene holds " + std::to_string(Levels.size()) + " levels of it");
        return;
    }
    InitializeLevel();
    ActivateLevel();
    // Set before the decisions below, so LevelInPlay already answers true while they run; the
    // early returns above leave it false.
    levelReady_ = true;
    LevelSpecificDecisions();
    // Behind its objective the level waits: the ride and the timer start once it is read.
    if (!waitingForObjective_) StartRide();
}

void Kestra_GameController::TutorialCompleted() {
    for (auto* part : {TuturialUI.Get(), TuturialEnv.Get(), TuturialLevel.Get()})
        if (part) part->SetActive(false);
    // Must be stored before the reload, or Init would start the tutorial again.
    Prefs::SetInt(kTutorialKey, 1);
    RetryLevel();
}

int Kestra_GameController::SpecifyCurrentLevel() const {
    // This is the session's level; currentLevel comes from the request, and the two can differ.
    return GameManager::Instance().CurrentLevel;
}

Level_Data* Kestra_GameController::CurrentLevelData() {
    // Levels count from 1: with six levels, 1 gives Levels[0], while 0 and 7 give nullptr. Before
    // Init sets currentLevel it is 0, so the result is nullptr then too.
    if (currentLevel < 1 || currentLevel > static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<size_t>(currentLevel - 1)];
}

const Level_Data* Kestra_GameController::CurrentLevelData() const {
    // The cast is sound because the other overload changes nothing, and the result becomes const
    // again on return.
    return const_cast<Kestra_GameController*>(this)->CurrentLevelData();
}

}  // namespace kestra
