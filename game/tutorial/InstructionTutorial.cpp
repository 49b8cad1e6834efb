#include "game/tutorial/InstructionTutorial.h"

#include "game/tutorial/TutorialManager.h"

namespace kestra {

void InstructionTutorial::OnEnable() {
    // Shown again: a completion left over from an earlier showing must not end this one early.
    CancelInvoke("CompleteTutorial");
    started = false;
}

void InstructionTutorial::CheckIfHappening() {
    if (started) return;
    Invoke("CompleteTutorial", showTime);
    started = true;
}

void InstructionTutorial::CompleteTutorial() {
    if (TutorialManager* m = manager.Get()) m->CompletedTutorial();
}

}  // namespace kestra
