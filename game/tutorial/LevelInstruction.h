// The objective panel's text: ShowObjective types the level's objective into the text label on
// this object one character at a time, `delay` seconds of game time apart (at least a frame
// each), the first at once, and shows `okBtn` when the whole text is shown. A new objective
// replaces one still being typed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace kestra {

class Text;

class LevelInstruction : public Component {
  public:
    float delay = 0.01f;
    Ref<GameObject> okBtn;
    Ref<Text> objectiveText;  // taken from this object when an objective is shown

    void ShowObjective(const std::string& objective);

  private:
    Routine Type(std::string objective);
    uint64_t typing_ = 0;
};

}  // namespace kestra
