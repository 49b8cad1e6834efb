// Whether the window has the player's attention. Losing it pauses the game (time scale 0,
// audio paused) and tells the listeners, so that the game can show its pause menu; gaining it
// back resumes nothing by itself.
#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

namespace kestra {

class ApplicationFocus : public EngineService {
  public:
    bool focused() const { return focused_; }
    // Called by the window loop.
    void SetFocused(bool on);
    Event<bool> onFocusChanged;

  private:
    bool focused_ = true;
};

}  // namespace kestra
