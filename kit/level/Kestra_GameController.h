// The gameplay scene's level controller: the part that the session's relays and the mode
// manager reach today (the level check, the timer pause flag, the alert of a newly opened mode).
// Level set-up, objectives, outcome and rewards build on it.
#pragma once

#include <vector>

#include "kit/session/GameModesData.h"
#include "platform/core/Component.h"

namespace kestra {

class Kestra_GameController : public Component {
  public:
    std::vector<GameModesData> gameModes;  // in the mode manager's order
    bool TimerPaused = false;              // while true, the level timer's ticks do nothing

    // The level check after a completed task (reason 0) or a loss (the reason's index).
    void OnLevelCheck(int reasonIndex);
    // Shows the alert object of mode entry `index`, when one is configured.
    void ShowAlertObject(int index);
};

}  // namespace kestra
