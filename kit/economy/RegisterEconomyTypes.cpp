/*
 * Makes the mode and inventory managers and the mode configuration reachable by name, binding each
 * string to a member pointer in the shared Registry. The compiler checks the pointers but not the
 * strings, so renaming a member leaves its string as it was, and whatever looks up that string
 * depends on it.
 */
#include "kit/RegisterKitTypes.h"
#include "kit/economy/GameModeHandler.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/economy/Kestra_ModeManager.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterEconomyTypes() {
    auto& reg = Registry::Get();
    // Element types come before their holders: GameModeHandler has a list of these, and
    // Kestra_ModeManager a list of GameModeHandler.
    reg.Record<ModeUnlockConditions>("ModeUnlockConditions")
        .Field("modeType", &ModeUnlockConditions::modeType)
        .Field("levels", &ModeUnlockConditions::levels);
    reg.Record<GameModeHandler>("GameModeHandler")
        .Field("modeType", &GameModeHandler::modeType)
        .Field("totalLevels", &GameModeHandler::totalLevels)
        .Field("unlockConditions", &GameModeHandler::unlockConditions);

    // modesData is not registered here: its content comes from the save record or from Seed, not
    // from a configured field.
    reg.Component<Kestra_ModeManager>("Kestra_ModeManager")
        .Field("resetData", &Kestra_ModeManager::resetData)
        .Field("gameModes", &Kestra_ModeManager::gameModes)
        .Method("Initialize", &Kestra_ModeManager::Initialize)
        .Method("CheckConditions", &Kestra_ModeManager::CheckConditions)
        .Method("GetMode_Data", &Kestra_ModeManager::GetMode_Data)
        .Method("GetMode_Index", &Kestra_ModeManager::GetMode_Index)
        .Method("ChecklockMode", &Kestra_ModeManager::ChecklockMode)
        .Method("UnlockMode", &Kestra_ModeManager::UnlockMode);

    reg.Component<Kestra_InventoryManager>("Kestra_InventoryManager")
        .Field("resetData", &Kestra_InventoryManager::resetData)
        .Field("items", &Kestra_InventoryManager::items)
        .Method("Initialize", &Kestra_InventoryManager::Initialize)
        .Method("SearchItem", &Kestra_InventoryManager::SearchItem)
        .Method("FindItem", &Kestra_InventoryManager::FindItem)
        .Method("CoinsCheck", &Kestra_InventoryManager::CoinsCheck)
        .Method("GemsCheck", &Kestra_InventoryManager::GemsCheck)
        .Method("Coins", &Kestra_InventoryManager::Coins)
        .Method("Gems", &Kestra_InventoryManager::Gems)
        .Method("AddCoin", &Kestra_InventoryManager::AddCoin)
        .Method("AddGems", &Kestra_InventoryManager::AddGems);
}

}  // namespace kestra
