// One row of the daily reward table: what is paid, how many, and the icon shown for it.
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/ui/Sprite.h"

namespace kestra {

struct Reward {
    Items item = Items::Coins;
    Sprite sprite;
    int amount = 0;
};

}  // namespace kestra
