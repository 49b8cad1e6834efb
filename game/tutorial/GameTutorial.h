// The numbered message tutorial: message 1 is shown in MsgPanel in the first frame; the level's
// configured events acknowledge the message being shown by its number (counted from 1), which
// hides it, sets the game time scale to 1 and, 3 s of game time later, shows the next message
// or, after the last one, reports one completed objective of the level. Any other number, or an
// acknowledgement while no message waits, is ignored.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/time/Routine.h"

namespace kestra {

class GameTutorial : public Component {
  public:
    std::vector<Ref<GameObject>> Instruction;  // message k is entry k - 1
    Ref<GameObject> MsgPanel;
    bool nextMsg = false;  // a message is shown and waits for its acknowledgement
    int x = 0;             // number of the message being shown

    void ShowInstruction(int count);

    void Start() override;

  private:
    Routine NextMessage(int count);
    void Show(int number, bool on);
};

}  // namespace kestra
