// The mode manager's configuration of one mode and of the conditions that open it.
#pragma once

#include <vector>

#include "kit/session/Kestra_Base.h"

namespace kestra {

// Met when the named mode has opened at least `levels` levels beyond its first.
struct ModeUnlockConditions {
    ModeTypes modeType = ModeTypes::Default;
    int levels = 0;
};

struct GameModeHandler {
    ModeTypes modeType = ModeTypes::Default;
    int totalLevels = 0;
    // Empty: always open. Otherwise the mode starts locked and opens when all hold.
    std::vector<ModeUnlockConditions> unlockConditions;
};

}  // namespace kestra
