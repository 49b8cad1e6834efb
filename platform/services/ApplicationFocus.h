// Whether the window has the player's attention. Losing it pauses the game (time scale 0,
// audio paused) and tells the listeners, so that the game can show its pause menu. A listener
// that shows one takes the pause over (KeepPaused): gaining the focus back then leaves the
// game paused until the player resumes it. Otherwise focus back gives back the time scale and
// the audio state that the loss took away, so that no screen stays frozen for good.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace kestra {

class ApplicationFocus : public EngineService {
  public:
    bool focused() const { return focused_; }
    // Called by the window loop (and by scenario scripts).
    void SetFocused(bool on);
    // Called by a listener of the loss: the pause is now the game's own, and outlives the focus.
    void KeepPaused() { kept_ = true; }
    Event<bool> onFocusChanged;

  private:
    bool focused_ = true;
    bool kept_ = false;
    float scaleBefore_ = 1;
    bool audioPausedBefore_ = false;
};

}  // namespace kestra
