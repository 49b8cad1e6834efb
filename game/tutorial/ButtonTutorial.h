// A tutorial step completed by pressing `btn`: from the step's first frame on, every press of
// the button tells the step's manager that the step being shown is done.
#pragma once

#include "game/tutorial/Tutorial.h"

namespace kestra {

class Button;

class ButtonTutorial : public Tutorial {
  public:
    Ref<Button> btn;

    void Start() override;
};

}  // namespace kestra
