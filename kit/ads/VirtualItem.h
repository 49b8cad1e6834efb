// One store entry: an inventory item sold for coins or gems, and the button that buys it. The
// button has the child objects "Name" (text), "Price" (text) and "Icon" (image), and may have
// "Description" (text): one line of what the item does.
#pragma once

#include <string>

#include "kit/session/Kestra_Base.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"

namespace kestra {

class Button;

struct VirtualItem {
    Items itemName = Items::Coins;                  // the inventory key, used in messages
    std::string displayName;                        // shown on the button; the item's name when empty
    std::string description;                        // what the item does, in one line
    currecytype CurrencyType = currecytype::coins;  // the currency of the price
    int CurrencyAmount = 0;                         // the price
    int AmountToGive = 0;                           // how many of the item each sale adds
    Sprite Icon;
    Ref<Button> ItemButton;
};

}  // namespace kestra
