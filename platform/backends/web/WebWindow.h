// The game's canvas in the browser page as its window: a WebGL2 context on the page's
// `#canvas`, sized to the canvas's place on the page times the screen's pixel ratio, and the
// page's pointer, touch and key events as input (WebInput).
#pragma once

#include <string>

#include "platform/render/GameWindow.h"

namespace kestra {

class WebWindow final : public GameWindow {
  public:
    ~WebWindow() override;
    bool Open(int width, int height, const std::string& title, std::string* error) override;
    bool isOpen() const override { return context_ != 0; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    Events Poll(InputState& input) override;
    // The page shows the frame when the animation callback returns.
    void Swap() override {}
    const std::string& glVersion() const override { return glVersion_; }

  private:
    void Resize();

    int context_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::string glVersion_;
};

}  // namespace kestra
