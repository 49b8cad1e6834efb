/*
 * Links the step's button to its manager with one listener added at start.
 */
#include "game/tutorial/ButtonTutorial.h"

#include "game/tutorial/TutorialManager.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"

namespace kestra {

void ButtonTutorial::Start() {
    Button* button = btn.Get();
    if (!button) {
        Log::Error("ButtonTutorial on " + gameObject()->Path() + " has no btn");
        return;
    }
    // The listener holds a Ref, not a bare pointer, so a press after the step is gone does
    // nothing.
    Ref<ButtonTutorial> self(this);
    button->onClick.AddListener([self] {
        if (ButtonTutorial* step = self.Get())
            if (TutorialManager* m = step->manager.Get()) m->CompletedTutorial();
    });
}

}  // namespace kestra
