/*
 * Steps through the messages with two variables: x names the message expected next, and nextMsg
 * says whether it may be acknowledged yet.
 */
#include "game/tutorial/GameTutorial.h"

#include "kit/session/GameManager.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {
constexpr double kNextMessageDelay = 3;
}

void GameTutorial::Show(int number, bool on) {
    if (GameObject* panel = MsgPanel.Get()) panel->SetActive(on);
    if (number < 1 || number > static_cast<int>(Instruction.size())) return;
    if (GameObject* message = Instruction[static_cast<size_t>(number - 1)].Get()) message->SetActive(on);
}

void GameTutorial::Start() {
    if (Instruction.empty()) {
        Log::Error("GameTutorial on " + gameObject()->Path() + " has no Instruction messages");
        return;
    }
    Show(1, true);
    nextMsg = true;
    x = 1;
}

void GameTutorial::ShowInstruction(int count) {
    if (!nextMsg || count != x) return;
    // x moves on at once but nextMsg stays false until the next message is shown: after
    // ShowInstruction(1), x is 2, yet a 2 is ignored for 3 s.
    x = count + 1;
    // The wait in NextMessage runs on game time, so it would not end while the scale is 0.
    Time::SetTimeScale(1);
    Show(count, false);
    nextMsg = false;
    StartCoroutine(NextMessage(count));
}

Routine GameTutorial::NextMessage(int count) {
    co_await Seconds(kNextMessageDelay);
    // nextMsg stays false on this path, so the objective is reported once.
    if (count == static_cast<int>(Instruction.size())) {
        GameManager::Instance().TaskComplete();
        co_return;
    }
    Show(count + 1, true);
    nextMsg = true;
}

}  // namespace kestra
