/*
 * Gives the script runner read access to the interface and the inventory: the three interface
 * probes forward to the ui queries, and the inventory probe looks an item up itself, returning
 * either its amount or nothing with a reason.
 */
#include "app/script/ScriptProbes.h"

#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

std::optional<UiRect> UiScreenRect(GameObject* object) {
    return ui::ScreenRect(object);
}

std::optional<std::string> UiText(GameObject* object) {
    return ui::TextOf(object);
}

GameObject* UiTargetAt(Vec2 point) {
    return ui::TargetAt(point);
}

std::optional<int> InventoryAmount(Engine&, const std::string& item, std::string& why) {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (!inventory) {
        why = "there is no inventory (the session has not come up)";
        return std::nullopt;
    }
    if (InventoryItem* entry = inventory->FindItem(item)) return entry->Amount;
    // The list of what is held lets a misspelt name be spotted from the message alone, as in "it
    // holds Coin 5, Gem 2".
    why = "the inventory has no item '" + item + "'; it holds";
    const char* separator = " ";
    for (const InventoryItem& entry : *inventory->items) {
        why += separator + ToString(entry.item) + " " + std::to_string(entry.Amount);
        separator = ", ";
    }
    if (inventory->items->empty()) why += " nothing";
    return std::nullopt;
}

}  // namespace kestra
