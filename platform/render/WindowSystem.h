// The windowed back end: the window, its renderer and the sound device, all of which need the
// window system's libraries (SDL2, OpenGL). A windowed run loads it from a module of its own
// and installs it before the engine starts; a headless run never does, so those libraries are
// never mapped, and everything here works without them.
#pragma once

#include <memory>
#include <string>

namespace kestra {

class AudioDevice;
class GameWindow;
class Renderer;

class WindowSystem {
  public:
    virtual ~WindowSystem();

    // A window not opened yet (GameWindow::Open opens it).
    virtual std::unique_ptr<GameWindow> MakeWindow() = 0;
    // The renderer drawing into `window`, which must be open and outlive it. It draws in the
    // frame of the engine current when it is made.
    virtual std::unique_ptr<Renderer> MakeRenderer(GameWindow& window) = 0;
    // The system's sound device (its silent driver when no sound card answers); nullptr with a
    // message when neither opens.
    virtual std::unique_ptr<AudioDevice> OpenAudioDevice(std::string* error) = 0;

    // The back end of this process: none until one is installed.
    static WindowSystem* Installed();
    static void Install(WindowSystem* system);
};

// The function by which the window module hands over its back end:
//   extern "C" WindowSystem* kestra_window_system();
inline constexpr const char* kWindowSystemEntry = "kestra_window_system";
using WindowSystemEntry = WindowSystem* (*)();

}  // namespace kestra
