// A tester's shortcut for demo scenes: moves the stored claim time back so that the scene's
// rewards manager finds the reward due at its next check, as if nextRewardDelay hours had
// passed. It touches only the stored time, so the whole check and claim road is exercised.
#pragma once

#include "platform/core/Component.h"

namespace kestra {

class DailyRewardsTester : public Component {
  public:
    void MakeRewardDue();
};

}  // namespace kestra
