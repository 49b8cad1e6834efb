// One inventory entry, and the description of a reward: an item kind and an amount.
#pragma once

#include <limits>

#include "kit/session/Kestra_Base.h"

namespace kestra {

struct InventoryItem {
    Items item = Items::Coins;  // saved as its integer value
    int Amount = 0;

    bool operator==(const InventoryItem&) const = default;
};

// `amount` changed by `delta`, held between 0 and the largest int: a balance neither wraps
// round nor goes negative, whatever is paid or spent.
inline int AddToAmount(int amount, int delta) {
    long long sum = static_cast<long long>(amount) + delta;
    if (sum < 0) return 0;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

}  // namespace kestra
