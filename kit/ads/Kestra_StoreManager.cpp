/*
 * Fills in the store's buttons once and sells their entries through the inventory manager. Each
 * button passes its entry's index to PurchaseVirtualItem, which checks the index, the configured
 * amounts, the inventory entry and the balance before it changes anything. Missing objects and bad
 * configuration go to the log, while the outcomes a player can act on go to the message box.
 */
#include "kit/ads/Kestra_StoreManager.h"

#include "kit/ads/MessageBox.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kestra {

namespace {
template <class C>
C* ChildComponent(Button* button, const char* child) {
    // Gives null both when the child is missing and when it lacks the component; the caller
    // decides whether that is an error, as for "Price", or allowed, as for "Description".
    Transform* t = button->gameObject()->transform().Find(child);
    return t ? t->gameObject()->GetComponent<C>() : nullptr;
}
}  // namespace

void Kestra_StoreManager::Start() {
    InitializeStore();
}

void Kestra_StoreManager::InitializeStore() {
    if (initialized_) return;
    // A second pass would add a second listener to each button, and one press would then buy
    // twice.
    initialized_ = true;
    Ref<Kestra_StoreManager> self(this);
    for (size_t i = 0; i < VirtualItems.size(); ++i) {
        VirtualItem& e = VirtualItems[i];
        Button* button = e.ItemButton.Get();
        const std::string entry =
            "Kestra_StoreManager on '" + gameObject()->name + "': entry " + std::to_string(i);
        if (!button) {
            Log::Error(entry + " has no ItemButton");
            // Only this entry is skipped; the index still advances, so the ids of the later
            // entries stay equal to their positions.
            continue;
        }
        if (Text* name = ChildComponent<Text>(button, "Name"))
            name->SetText(e.displayName.empty() ? ToString(e.itemName) : e.displayName);
        else
            Log::Error(entry + " button '" + button->gameObject()->name + "' has no \"Name\" text");
        if (Text* description = ChildComponent<Text>(button, "Description"))
            description->SetText(e.description);
        if (Text* price = ChildComponent<Text>(button, "Price"))
            price->SetText(std::to_string(e.CurrencyAmount));
        else
            Log::Error(entry + " button '" + button->gameObject()->name + "' has no \"Price\" text");
        if (Image* icon = ChildComponent<Image>(button, "Icon"))
            icon->sprite = e.Icon;
        else
            Log::Error(entry + " button '" + button->gameObject()->name + "' has no \"Icon\" image");
        // The listener carries the index rather than the entry's address, so the entry is looked
        // up and range-checked at each press.
        button->onClick.AddListener([self, id = static_cast<int>(i)] {
            if (Kestra_StoreManager* me = self.Get()) me->PurchaseVirtualItem(id);
        });
    }
}

void Kestra_StoreManager::PurchaseVirtualItem(int id) {
    // Ids also arrive from configured actions, since this method is registered for them, so they
    // need not match an entry.
    if (id < 0 || id >= static_cast<int>(VirtualItems.size())) {
        Log::Error("Kestra_StoreManager on '" + gameObject()->name + "': no entry " + std::to_string(id) +
                   " (the store has " + std::to_string(VirtualItems.size()) + ")");
        return;
    }
    Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance();
    if (!inventory) {
        Log::Error("Kestra_StoreManager: no inventory to buy from");
        return;
    }
    const VirtualItem& e = VirtualItems[static_cast<size_t>(id)];
    const std::string n = ToString(e.itemName);
    // Content refuses these at load; one set otherwise would pay the player instead.
    if (e.CurrencyAmount < 0 || e.AmountToGive < 0) {
        Log::Error("Kestra_StoreManager on '" + gameObject()->name + "': VirtualItems[" + std::to_string(id) +
                   "] (" + n + ") has a negative " +
                   (e.CurrencyAmount < 0 ? "CurrencyAmount" : "AmountToGive") + "; not sold");
        return;
    }
    // The item must already have an entry in the inventory, even one with amount 0; buying never
    // creates one.
    int found = inventory->SearchItem(n);
    if (found < 0) {
        ShowMessage("Inventory Item " + n + " not found");
        return;
    }
    const bool gems = e.CurrencyType == currecytype::gems;
    // An entry priced in some other currency is not sold, and no message is shown.
    if (!gems && e.CurrencyType != currecytype::coins) return;
    // A balance equal to the price is enough: 50 coins buy an item costing 50 and leave 0.
    if (!(gems ? inventory->GemsCheck(e.CurrencyAmount) : inventory->CoinsCheck(e.CurrencyAmount))) {
        ShowMessage(std::string(gems ? "Not Enough Gems to buy " : "Not Enough Coins to buy ") + n);
        return;
    }
    // The item goes in first; taking the price saves both.
    InventoryItem& bought = (*inventory->items)[static_cast<size_t>(found)];
    bought.Amount = AddToAmount(bought.Amount, e.AmountToGive);
    // This runs for a price of 0 as well, because the call is also what saves the item just added.
    if (gems)
        inventory->AddGems(-e.CurrencyAmount);
    else
        inventory->AddCoin(-e.CurrencyAmount);
    ShowMessage(n + " Added Successfully");
}

void Kestra_StoreManager::ShowMessage(const std::string& value) {
    ShowInMessageBox(message.Get(), "Kestra_StoreManager on '" + gameObject()->name + "'", value);
}

void Kestra_StoreManager::CloseStore() {
    // Time scale and audio are set to fixed values, not to what they were before the store opened.
    // The object is only hidden, so initialized_ and the button listeners survive until it is
    // shown again.
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    gameObject()->SetActive(false);
}

}  // namespace kestra
