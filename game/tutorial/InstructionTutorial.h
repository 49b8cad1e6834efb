// A tutorial step completed `showTime` seconds of game time after it is first checked while
// shown (the delayed call "CompleteTutorial"). A step shown again, in a later run of its
// tutorial, schedules its completion anew.
#pragma once

#include "game/tutorial/Tutorial.h"

namespace kestra {

class InstructionTutorial : public Tutorial {
  public:
    float showTime = 3;
    bool started = false;  // the completion has been scheduled

    void CheckIfHappening() override;
    // The delayed completion: tells the manager that the step being shown is done.
    void CompleteTutorial();

    void OnEnable() override;
};

}  // namespace kestra
