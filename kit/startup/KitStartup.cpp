#include "kit/startup/KitStartup.h"

#include <memory>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "kit/economy/Kestra_PlayerManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/content/Objects.h"

namespace kestra {

void KitStartup::InitializeGame() {
    GameManager& session = GameManager::Instance();
    if (session.Initialized) return;
    // Set first: a manager made below initializes itself only once the session has begun.
    session.Initialized = true;
    Kestra_SaveLoad::RecordReplaced().AddListener([] { SeedManagersFromDefaults(); });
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
