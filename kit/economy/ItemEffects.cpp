/*
 * Looks up and spends consumables by name through the inventory manager, and keeps the nitro flag
 * on the GameManager instance.
 */
#include "kit/economy/ItemEffects.h"

#include <string>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/GameManager.h"
#include "platform/core/Log.h"

namespace kestra {

bool NitroBurning() {
    return GameManager::Instance().NitroBurning;
}

void SetNitroBurning(bool burning) {
    GameManager::Instance().NitroBurning = burning;
}

bool HoldsItem(const char* itemName) {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (!inventory) return false;
    const InventoryItem* item = inventory->FindItem(itemName);
    // Only the first entry with this name is looked at.
    return item && item->Amount > 0;
}

bool UseItem(const char* itemName) {
    if (!HoldsItem(itemName)) return false;
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    inventory->UpdateItem(itemName, -1);
    // The look-up needs no null test: HoldsItem has just found the entry, and UpdateItem changes
    // amounts without removing entries.
    Log::Info(std::string("Used one ") + itemName + ", " +
              std::to_string(inventory->FindItem(itemName)->Amount) + " left");
    return true;
}

}  // namespace kestra
