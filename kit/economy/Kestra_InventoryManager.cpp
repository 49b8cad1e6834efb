/*
 * Holds the player's item list and writes it to the save record after each change. Awake copies
 * the configured list and claims the singleton; Initialize then either seeds the record from that
 * list or adopts the saved one. Later payments and spends go through UpdateItem, which changes the
 * amounts, counts the change and saves.
 */
#include "kit/economy/Kestra_InventoryManager.h"

#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

void Kestra_InventoryManager::Awake() {
    if (!items) items = MakeSharedList<InventoryItem>();
    // Copied before Initialize can replace the contents with the saved ones; SeedFromConfiguration
    // needs the configured amounts later.
    defaults_ = *items;
    items->reserve(kStableListRoom);  // before any look-up hands out an entry
    // An instance that does not win the claim stops here and leaves the save record untouched.
    if (ClaimPersistentSingleton(Registered(), this)) Initialize();
}

void Kestra_InventoryManager::Initialize() {
    // Before the session has begun the kit's start-up initializes the manager.
    if (!GameManager::Instance().Initialized) return;
    auto& record = SaveData::Instance();
    if (!record) return;
    // A record with an empty list is treated like one without a list and receives the defaults.
    if (!record->items || record->items->empty() || resetData) {
        SaveItems();  // the configured defaults become the saved inventory
    } else {
        AdoptInto(items, record->items);
    }
}

void Kestra_InventoryManager::SeedFromConfiguration() {
    // Refilled in place: look-ups handed out before the reset stay valid.
    auto fresh = MakeSharedList(defaults_);
    AdoptInto(items, fresh);
    SaveItems();
}

int Kestra_InventoryManager::SearchItem(const std::string& item_name) {
    // In a list of Coins, Gems and Armor, "Gems" gives 1 and an unknown name gives -1.
    for (size_t i = 0; i < items->size(); ++i)
        if (ToString((*items)[i].item) == item_name) return static_cast<int>(i);
    return -1;
}

InventoryItem* Kestra_InventoryManager::FindItem(const std::string& itemName) {
    int i = SearchItem(itemName);
    return i < 0 ? nullptr : &(*items)[static_cast<size_t>(i)];
}

void Kestra_InventoryManager::UpdateItem(const std::string& itemName, int amount) {
    // Entries sharing a name all change, while the balance checks read the first: Coins entries of
    // 30 and 10 become 35 and 15 after adding 5, and Coins() gives 35.
    for (InventoryItem& entry : *items)
        if (ToString(entry.item) == itemName) entry.Amount = AddToAmount(entry.Amount, amount);
    // Counted even when no entry matched, so a new count does not prove that an amount changed.
    ++changes_;
    SaveItems();
}

const InventoryItem* Kestra_InventoryManager::Currency(Items kind, bool& reported) {
    if (const InventoryItem* entry = FindItem(ToString(kind))) return entry;
    // The caller passes its own flag for each currency, so a missing Coins entry does not silence
    // the error about Gems.
    if (!reported) {
        reported = true;
        Log::Error("The inventory has no " + ToString(kind) + " entry; add one to the template " +
                   kTemplatePath);
    }
    return nullptr;
}

bool Kestra_InventoryManager::CoinsCheck(int amount) {
    const InventoryItem* e = Currency(Items::Coins, coinsReported_);
    return e && e->Amount >= amount;
}

bool Kestra_InventoryManager::GemsCheck(int amount) {
    const InventoryItem* e = Currency(Items::Gems, gemsReported_);
    return e && e->Amount >= amount;
}

int Kestra_InventoryManager::Coins() {
    const InventoryItem* e = Currency(Items::Coins, coinsReported_);
    return e ? e->Amount : 0;
}

int Kestra_InventoryManager::Gems() {
    const InventoryItem* e = Currency(Items::Gems, gemsReported_);
    return e ? e->Amount : 0;
}

void Kestra_InventoryManager::AddCoin(int amount) {
    // The text must equal ToString(Items::Coins), which the balance check uses to find the same
    // entry.
    UpdateItem("Coins", amount);
}

void Kestra_InventoryManager::AddGems(int amount) {
    UpdateItem("Gems", amount);
}

void Kestra_InventoryManager::SaveItems() {
    // The manager's list is the authoritative one: the record written always holds it.
    if (auto& record = SaveData::Instance()) record->items = items;
    Kestra_SaveLoad::SaveProgress();
}

}  // namespace kestra
