// One store entry: an inventory item sold for coins or gems, and the button that buys it. The
// button has the child objects "Name" (text), "Price" (text) and "Icon" (image).
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

namespace kestra {

struct VirtualItem {
    Items itemName = Items::Coins;                  // also the text shown and used in messages
    currecytype CurrencyType = currecytype::coins;  // the currency of the price
    int CurrencyAmount = 0;                         // the price
    int AmountToGive = 0;                           // how many of the item each sale adds
    Sprite Icon;
    Ref<Button> ItemButton;
};

}  // namespace kestra
