// The game window: SDL2 with an OpenGL 3.3 core context (vsync on), resizable. Its events
// feed the input state; closing it asks the engine to quit; focus changes are reported. Part of
// the windowed back end (SdlWindowSystem).
#pragma once

#include <functional>
#include <string>

#include "platform/render/GameWindow.h"

namespace kestra {

class InputState;

class Window : public GameWindow {
  public:
    Window() = default;
    ~Window() override;

    bool Open(int width, int height, const std::string& title, std::string* error) override;
    bool isOpen() const override { return window_ != nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    Events Poll(InputState& input) override;
    void Swap() override;
    const std::string& glVersion() const override { return glVersion_; }

  private:
    // The window system's window and GL context, kept opaque so that users of the window see
    // none of its types.
    void* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string glVersion_;
};

}  // namespace kestra
