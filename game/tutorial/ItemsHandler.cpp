/*
 * Keeps the panel's rows in step with the inventory through a coroutine that runs while the panel
 * is enabled. Opening starts it; it waits for the inventory to exist, builds the rows if needed,
 * then refreshes them periodically, and closing stops it. Rows are matched to entries by index,
 * not by item, so a row can show a different item after a refresh.
 */
#include "game/tutorial/ItemsHandler.h"

#include <string>

#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

namespace kestra {

namespace {

constexpr double kRefreshPeriod = 1;

// Null when the inventory manager or its list is absent, so callers test it before use.
const std::vector<InventoryItem>* Entries() {
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    return inventory && inventory->items ? inventory->items.get() : nullptr;
}

void SetLabel(GameObject* row, const char* child, const std::string& text) {
    Transform* t = row->transform().Find(child);
    Text* label = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    if (!label) {
        Log::Error("Inventory row " + row->name + " has no Text child named '" + child + "'");
        return;
    }
    label->SetText(text);
}

}  // namespace

void ItemsHandler::OnEnable() {
    if (!GameManager::Instance().Initialized) return;
    showing = true;
    const auto* entries = Entries();
    isInventory = entries && !entries->empty();
    Kestra_SaveLoad::LoadProgress();
    StartCoroutine(UpdateItems());
}

void ItemsHandler::OnDisable() {
    // Clearing showing alone is not enough: a panel reopened within the refresh period would set
    // it again and leave two loops running.
    StopAllCoroutines();
    showing = false;
}

void ItemsHandler::AddRow() {
    GameObject* row = Instantiate(itemTemplate, content.Get());
    if (!row) {
        Log::Error("ItemsHandler on " + gameObject()->Path() + " has no row template to show an item with");
        return;
    }
    generatedItems.emplace_back(row);
}

Routine ItemsHandler::UpdateItems() {
    while (!Entries()) co_await NextFrame();
    if (!built_ && isInventory) {
        built_ = true;
        for (size_t i = 0, n = Entries()->size(); i < n; ++i) AddRow();
    }
    while (showing) {
        if (isInventory) UpdateInventory();
        co_await RealSeconds(kRefreshPeriod);
    }
}

void ItemsHandler::UpdateInventory() {
    const auto* entries = Entries();
    if (!entries || !built_) return;
    // With 3 rows and 5 entries this adds two; the template test avoids an error from AddRow at
    // every refresh.
    for (size_t i = generatedItems.size(); i < entries->size() && itemTemplate; ++i) AddRow();
    for (size_t i = 0; i < generatedItems.size(); ++i) {
        GameObject* row = generatedItems[i].Get();
        if (!row) continue;
        bool present = i < entries->size();
        row->SetActive(present);
        if (!present) continue;
        const InventoryItem& entry = (*entries)[i];
        SetLabel(row, "Name", ToString(entry.item));
        SetLabel(row, "Amount", std::to_string(entry.Amount));
    }
}

}  // namespace kestra
