// The game window: SDL2 with an OpenGL 3.3 core context (vsync on), resizable. Its events
// feed the input state; closing it asks the engine to quit; focus changes are reported.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/input/SdlInput.h"

namespace kestra {

class InputState;

class Window : public EngineService {
  public:
    Window() = default;
    ~Window() override;

    // Whether windows are drawn off the screen (no display needed), and the switch to that for
    // windows opened from now on.
    static bool RendersOffscreen();
    static void RenderOffscreen();

    // False with a message when no window or GL context can be made.
    bool Open(int width, int height, const std::string& title, std::string* error);
    bool isOpen() const { return window_ != nullptr; }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    using Events = WindowSignals;
    // Drains the window's events into the input state (positions with the origin at the
    // bottom-left) and keeps the screen size current.
    Events Poll(InputState& input);
    void Swap();
    const std::string& glVersion() const { return glVersion_; }

  private:
    // The window system's window and GL context, kept opaque so that users of the window see
    // none of its types.
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string glVersion_;
};

}  // namespace kestra
