// One inventory entry, and the description of a reward: an item kind and an amount.
#pragma once

#include "kit/session/Kestra_Base.h"

namespace kestra {

struct InventoryItem {
    Items item = Items::Coins;  // saved as its integer value
    int Amount = 0;

    bool operator==(const InventoryItem&) const = default;
};

}  // namespace kestra
