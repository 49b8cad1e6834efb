/*
 * Supplies the desktop window, OpenGL renderer and sound device from one shared factory object.
 */
#include "platform/backends/sdl/SdlWindowSystem.h"

#include "platform/backends/opengl/GlRenderer.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/Window.h"

namespace kestra {

namespace {
class SdlSystem final : public WindowSystem {
  public:
    std::unique_ptr<GameWindow> MakeWindow() override { return std::make_unique<Window>(); }
    std::unique_ptr<Renderer> MakeRenderer(GameWindow& window) override {
        // The cast is unchecked, so the window must come from this system's MakeWindow.
        return std::make_unique<GlRenderer>(static_cast<Window&>(window));
    }
    std::unique_ptr<AudioDevice> OpenAudioDevice(std::string* error) override {
        return OpenSdlAudioDevice(error);
    }
};
}  // namespace

WindowSystem& SdlWindowSystem() {
    // Built on the first call; callers borrow it and must not delete it.
    static SdlSystem system;
    return system;
}

}  // namespace kestra

// C linkage keeps the name unmangled, so a loader can look it up.
extern "C" __attribute__((visibility("default"))) kestra::WindowSystem* kestra_window_system() {
    return &kestra::SdlWindowSystem();
}
