/*
 * Ignores repeated values and stores the new state before pausing and notifying, so listeners
 * already read it from focused().
 */
#include "platform/input/ApplicationFocus.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TimeState.h"

namespace kestra {

void ApplicationFocus::SetFocused(bool on) {
    if (on == focused_) return;
    focused_ = on;
    if (!on) {
        Time::SetTimeScale(0);
        AudioListener::SetPause(true);
    }
    onFocusChanged.Invoke(on);
}

}  // namespace kestra
