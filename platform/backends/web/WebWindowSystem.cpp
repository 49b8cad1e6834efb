#include "platform/backends/web/WebWindowSystem.h"

#include "platform/backends/opengl/GlRenderer.h"
#include "platform/backends/web/WebAudioDevice.h"
#include "platform/backends/web/WebWindow.h"

namespace kestra {

namespace {
bool frameDrawn = true;

// The GL renderer, drawing only the frames that are shown. The engine's render step calls
// RenderFrame through the renderer's own hook, so the choice is made here, in the override, and
// not by a wrapper the engine never calls.
class WebRenderer final : public GlRenderer {
  public:
    explicit WebRenderer(GameWindow& window) : GlRenderer(window) {}
    void RenderFrame() override {
        if (frameDrawn) GlRenderer::RenderFrame();
    }
    bool SaveScreenshot(const std::string& file, std::string* error) override {
        // A screenshot draws the frame it saves, shown or not.
        bool drawn = frameDrawn;
        frameDrawn = true;
        bool saved = GlRenderer::SaveScreenshot(file, error);
        frameDrawn = drawn;
        return saved;
    }
};

class WebSystem final : public WindowSystem {
  public:
    std::unique_ptr<GameWindow> MakeWindow() override { return std::make_unique<WebWindow>(); }
    std::unique_ptr<Renderer> MakeRenderer(GameWindow& window) override {
        return std::make_unique<WebRenderer>(window);
    }
    std::unique_ptr<AudioDevice> OpenAudioDevice(std::string* error) override {
        return OpenWebAudioDevice(error);
    }
};
}  // namespace

void SetWebFrameDrawn(bool drawn) {
    frameDrawn = drawn;
}

WindowSystem& WebWindowSystem() {
    static WebSystem system;
    return system;
}

}  // namespace kestra
