// The game window as the rest of the engine sees it: a drawable surface whose events feed the
// input state. The window system behind it lives in the windowed back end (WindowSystem), so
// that nothing here needs that system's libraries.
#pragma once

#include <string>

#include "platform/core/Engine.h"

namespace kestra {

class InputState;

// What a window's events said of the window itself, beside the input they fed.
struct WindowSignals {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
};

class GameWindow : public EngineService {
  public:
    ~GameWindow() override;

    // Whether windows are drawn off the screen (no display needed), and the switch to that for
    // windows opened from now on.
    static bool RendersOffscreen();
    static void RenderOffscreen();

    // False with a message when no window or GL context can be made.
    virtual bool Open(int width, int height, const std::string& title, std::string* error) = 0;
    virtual bool isOpen() const = 0;
    // Drawable size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    using Events = WindowSignals;
    // Drains the window's events into the input state (positions with the origin at the
    // bottom-left) and keeps the screen size current.
    virtual Events Poll(InputState& input) = 0;
    virtual void Swap() = 0;
    virtual const std::string& glVersion() const = 0;
};

}  // namespace kestra
