// One step of a step tutorial. Its manager numbers the steps and shows them one at a time, and
// calls CheckIfHappening of the step being shown every frame.
#pragma once

#include "platform/core/Component.h"

namespace kestra {

class TutorialManager;

class Tutorial : public Component {
  public:
    int order = 0;                 // position in the manager's list, set by the manager
    Ref<TutorialManager> manager;  // set by the manager

    virtual void CheckIfHappening() {}
};

}  // namespace kestra
