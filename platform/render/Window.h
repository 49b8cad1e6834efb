// The game window: SDL2 with an OpenGL 3.3 core context (vsync on), resizable. Its events
// feed the input state; closing it asks the engine to quit; focus changes are reported.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Engine.h"

struct SDL_Window;

namespace kestra {

class InputState;

class Window : public EngineService {
  public:
    Window() = default;
    ~Window() override;

    // False with a message when no window or GL context can be made.
    bool Open(int width, int height, const std::string& title, std::string* error);
    bool isOpen() const { return window_ != nullptr; }
    // Drawable size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    struct Events {
        bool quit = false;
        bool focusLost = false;
        bool focusGained = false;
    };
    // Drains the window's events into the input state (positions with the origin at the
    // bottom-left) and keeps the screen size current.
    Events Poll(InputState& input);
    void Swap();
    const std::string& glVersion() const { return glVersion_; }

  private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string glVersion_;
};

}  // namespace kestra
