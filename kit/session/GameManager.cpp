/*
 * Holds the session state and passes gameplay events on to the level controller. The controller is
 * looked up by tag on each call and not cached, so scene changes leave no stale pointer, and
 * without one the relays skip the notification.
 */
#include "kit/session/GameManager.h"

#include "kit/session/EngineSingleton.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/LevelCheckTarget.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

GameManager& GameManager::Instance() {
    return EngineSingletonOf<GameManager>();
}

void GameManager::TakeLevelRequest(const LevelRequest& request) {
    CurrentMode = request.mode;
    CurrentLevel = request.level;
}

void GameManager::ResetProgress() {
    SaveData::Instance().reset();
    Kestra_SaveLoad::DeleteProgress();
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    // Announced last, so that listeners find the reloaded record in place.
    Kestra_SaveLoad::RecordReplaced().Invoke();
}

LevelCheckTarget* GameManager::FindController() {
    GameObject* o = FindWithTag("GameController");
    return o ? o->GetComponent<LevelCheckTarget>() : nullptr;
}

void GameManager::TaskComplete() {
    auto* c = FindController();
    if (c && c->OutcomeStarted()) return;  // an ended level counts nothing more
    // Lowered before the controller is told, so its check sees the new count; it stops at 0.
    if (Objectives > 0) --Objectives;
    if (c) c->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
    if (GameStatus == kLoose) {
        Log::Warning("Game loose being called multiple times !");
        return;
    }
    auto* c = FindController();
    if (c && c->OutcomeStarted()) return;  // a won level is not lost afterwards
    // Set before the controller is notified, so a nested call ends at the first test.
    GameStatus = kLoose;
    if (c) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    if (auto* c = FindController()) c->SetTimerPaused(true);
}

void GameManager::ResumeTimer() {
    if (auto* c = FindController()) c->SetTimerPaused(false);
}

}  // namespace kestra
