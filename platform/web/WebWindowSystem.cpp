/*
 * Supplies the browser's window, renderer and audio device to code that knows only the
 * WindowSystem interface. WebRenderer passes its calls on to a GlRenderer, but leaves out
 * RenderFrame while the shared frameDrawn flag is false. SetWebFrameDrawn sets that flag for the
 * whole program, not for one renderer.
 */
#include "platform/web/WebWindowSystem.h"

#include "platform/render/GlRenderer.h"
#include "platform/web/WebAudioDevice.h"
#include "platform/web/WebWindow.h"

namespace kestra {

namespace {
bool frameDrawn = true;

class WebRenderer final : public Renderer {
  public:
    explicit WebRenderer(GameWindow& window) : gl_(window) {}
    void RenderFrame() override {
        // A skipped frame never reaches gl_, so it adds nothing to the counts that framesRendered
        // and drawCalls pass on.
        if (frameDrawn) gl_.RenderFrame();
    }
    bool SaveScreenshot(const std::string& file, std::string* error) override {
        return gl_.SaveScreenshot(file, error);
    }
    Color ReadPixel(int x, int y) override { return gl_.ReadPixel(x, y); }
    void Finish() override { gl_.Finish(); }
    int framesRendered() const override { return gl_.framesRendered(); }
    int drawCalls() const override { return gl_.drawCalls(); }

  private:
    GlRenderer gl_;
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
    // Built on the first call; later calls return the same object.
    static WebSystem system;
    return system;
}

}  // namespace kestra
