#include "kit/session/GameManager.h"

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/EngineSingleton.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

GameManager& GameManager::Instance() {
    return EngineSingletonOf<GameManager>();
}

void GameManager::InitializeGame() {
    if (Initialized) return;
    // Set first, so that the managers created below return at once when they call back.
    Initialized = true;
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    // The mode manager reconciles and saves the modes before the inventory manager comes up.
    if (!Kestra_ModeManager::Instance()) Instantiate(LoadTemplate(Kestra_ModeManager::kTemplatePath));
    if (!Kestra_InventoryManager::Instance())
        Instantiate(LoadTemplate(Kestra_InventoryManager::kTemplatePath));
}

void GameManager::ResetProgress() {
    if (!Initialized) InitializeGame();
    SaveData::Instance().reset();
    Kestra_SaveLoad::DeleteProgress();
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    SeedManagersFromDefaults();
}

void GameManager::SeedManagersFromDefaults() {
    if (auto* modes = Kestra_ModeManager::Instance()) modes->SeedFromConfiguration();
    if (auto* inventory = Kestra_InventoryManager::Instance()) inventory->SeedFromConfiguration();
    if (auto* players = Kestra_PlayerManager::Existing()) players->AdoptSavedList();
}

Kestra_GameController* GameManager::FindController() {
    GameObject* o = FindWithTag("GameController");
    return o ? o->GetComponent<Kestra_GameController>() : nullptr;
}

void GameManager::TaskComplete() {
    auto* c = FindController();
    if (c && c->OutcomeStarted()) return;  // an ended level counts nothing more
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
    GameStatus = kLoose;
    if (c) c->OnLevelCheck(reasonIndex);
}

void GameManager::PauseTimer() {
    if (auto* c = FindController()) c->TimerPaused = true;
}

void GameManager::ResumeTimer() {
    if (auto* c = FindController()) c->TimerPaused = false;
}

}  // namespace kestra
