// One loss reason, shown on the failure panel: an icon and a text.
#pragma once

#include <string>

#include "platform/ui/Sprite.h"

namespace kestra {

struct GameOver {
    Sprite Icon;
    std::string Reason;
};

}  // namespace kestra
