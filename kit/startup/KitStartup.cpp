#include "kit/startup/KitStartup.h"

#include <any>
#include <memory>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/LevelRequest.h"
#include "platform/content/Objects.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"

namespace kestra {

void KitStartup::InitializeGame() {
    GameManager& session = GameManager::Instance();
    if (session.Initialized) return;
    // Set first: a manager made below initializes itself only once the session has begun.
    session.Initialized = true;
    Kestra_SaveLoad::RecordReplaced().AddListener([] { SeedManagersFromDefaults(); });
    // The session records each level request as its scene loads, before the scene's objects
    // read it.
    Engine::Get().scenes().AddArgumentsListener([](const std::any& arguments) {
        if (const auto* request = std::any_cast<LevelRequest>(&arguments))
            GameManager::Instance().TakeLevelRequest(*request);
    });
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    // The mode manager reconciles and saves the modes before the inventory manager comes up. A
    // manager made before the start-up (placed in a scene, made by a test) waited for it.
    if (Kestra_ModeManager* modes = Kestra_ModeManager::Instance())
        modes->Initialize();
    else
        Instantiate(LoadTemplate(Kestra_ModeManager::kTemplatePath));
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        inventory->Initialize();
    else
        Instantiate(LoadTemplate(Kestra_InventoryManager::kTemplatePath));
    if (Kestra_PlayerManager* players = Kestra_PlayerManager::Existing()) players->AdoptSavedList();
}

void KitStartup::SeedManagersFromDefaults() {
    if (auto* modes = Kestra_ModeManager::Instance()) modes->SeedFromConfiguration();
    if (auto* inventory = Kestra_InventoryManager::Instance()) inventory->SeedFromConfiguration();
    if (auto* players = Kestra_PlayerManager::Existing()) players->AdoptSavedList();
}

}  // namespace kestra
