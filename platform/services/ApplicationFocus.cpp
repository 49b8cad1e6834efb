/*
 * Saves the time scale and audio pause on a focus loss and puts them back on a gain, unless kept_
 * was set in between.
 */
#include "platform/services/ApplicationFocus.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TimeState.h"

namespace kestra {

void ApplicationFocus::SetFocused(bool on) {
    // A second loss in a row would otherwise save the already zeroed time scale as the one to
    // restore.
    if (on == focused_) return;
    focused_ = on;
    if (!on) {
        scaleBefore_ = Time::timeScale();
        audioPausedBefore_ = AudioListener::pause();
        kept_ = false;
        Time::SetTimeScale(0);
        AudioListener::SetPause(true);
        onFocusChanged.Invoke(false);
        return;
    }
    onFocusChanged.Invoke(true);
    if (!kept_) {
        Time::SetTimeScale(scaleBefore_);
        AudioListener::SetPause(audioPausedBefore_);
    }
    kept_ = false;
}

}  // namespace kestra
