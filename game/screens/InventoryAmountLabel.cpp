/*
 * Looks the amount up every frame but rewrites the text only when it differs from the last one
 * shown; Start forces a write.
 */
#include "game/screens/InventoryAmountLabel.h"

#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/ui/Text.h"

namespace kestra {

void InventoryAmountLabel::Start() {
    Show(true);
}

void InventoryAmountLabel::Update() {
    Show(false);
}

void InventoryAmountLabel::Show(bool force) {
    Text* text = label.Get() ? label.Get() : gameObject()->GetComponent<Text>();
    if (!text) return;
    int amount = 0;
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        if (const InventoryItem* entry = inventory->FindItem(ToString(item))) amount = entry->Amount;
    // first_ stays true until a text has been found and written; without it, a starting amount of
    // 0 would equal shown_ and leave the label unwritten.
    if (!force && !first_ && amount == shown_) return;
    first_ = false;
    shown_ = amount;
    // Working on a copy keeps the placeholder for the next change; a format without one gets the
    // amount appended, so "x" with 12 gives "x12".
    std::string out = format;
    auto at = out.find("{0}");
    if (at == std::string::npos)
        out += std::to_string(amount);
    else
        out.replace(at, 3, std::to_string(amount));
    text->text = out;
}

}  // namespace kestra
