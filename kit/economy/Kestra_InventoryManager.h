// The player's coins, gems and consumable items, kept in the save record; every change is saved
// at once. A persistent singleton made from the template "Runtime Prefabs/Kestra_InventoryManager"
// at session start-up. Entries are matched by the exact name of their Items value.
#pragma once

#include <string>
#include <vector>

#include "kit/session/EngineInstance.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/SharedList.h"
#include "platform/core/Component.h"

namespace kestra {

class Kestra_InventoryManager : public Component, public EngineInstance<Kestra_InventoryManager> {
  public:
    static constexpr const char* kTemplatePath = "Runtime Prefabs/Kestra_InventoryManager";

    bool resetData = false;  // the configured list replaces the saved one at every start
    // Before initialization the configured default inventory; after it the save record's list.
    SharedList<InventoryItem> items = MakeSharedList<InventoryItem>();

    void Awake() override;

    // Adopts the saved inventory, or seeds it with the configured defaults.
    void Initialize();
    // Position of the first entry named `item_name`, or -1.
    int SearchItem(const std::string& item_name);
    // The first entry named `itemName`; nullptr when none.
    InventoryItem* FindItem(const std::string& itemName);
    // Adds `amount` (negative to spend) to every entry named `itemName`, then saves.
    void UpdateItem(const std::string& itemName, int amount);
    // Whether the first Coins / Gems entry holds at least `amount`; false without such an entry.
    bool CoinsCheck(int amount);
    bool GemsCheck(int amount);
    // The first Coins / Gems entry's amount; 0 without such an entry (an error is logged once).
    int Coins();
    int Gems();
    void AddCoin(int amount);
    void AddGems(int amount);

    // After a progress reset: the fresh record takes a new copy of the configured defaults.
    void SeedFromConfiguration();

    // Counts the payments and spends made through UpdateItem, so that a screen showing a
    // total can tell that it changed.
    int changeCount() const { return changes_; }

  private:
    void SaveItems();
    const InventoryItem* Currency(Items kind, bool& reported);

    std::vector<InventoryItem> defaults_;  // the configured inventory, as it was at creation
    int changes_ = 0;
    bool coinsReported_ = false;
    bool gemsReported_ = false;
};

}  // namespace kestra
