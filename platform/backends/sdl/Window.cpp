/*
 * Opens an SDL window with a current OpenGL context, and once a frame passes its size and events
 * to the input state. Open has to succeed before Poll or Swap is called, since both use the SDL
 * window directly.
 */
#include "platform/backends/sdl/Window.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include "platform/backends/sdl/SdlInput.h"
#include "platform/input/Input.h"

namespace kestra {

namespace {
SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}
}  // namespace

// The context goes before the window it was made for, and the video system is left last.
Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(AsSdl(window_));
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, const std::string& title, std::string* error) {
    // Reads SDL's error text before the cleanup, which could overwrite it, and clears the pointer
    // so that isOpen() stays false.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        if (window_) SDL_DestroyWindow(AsSdl(window_));
        window_ = nullptr;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    // These attributes must be set before the window is created, because SDL chooses its pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) return fail("cannot open a window");
    context_ = SDL_GL_CreateContext(AsSdl(window_));
    if (!context_) return fail("cannot make an OpenGL 3.3 context");
    // The result is not checked: a driver that refuses vsync still gets a window.
    SDL_GL_SetSwapInterval(1);
    SDL_GL_GetDrawableSize(AsSdl(window_), &width_, &height_);
    // Needs the context that SDL_GL_CreateContext has just made current.
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = v ? v : "?";
    return true;
}

Window::Events Window::Poll(InputState& input) {
    // The size after this frame's resizes, so that the pointer maps into the window as it is now.
    SDL_PumpEvents();
    WindowPixels size;
    SDL_GetWindowSize(AsSdl(window_), &size.windowWidth, &size.windowHeight);
    SDL_GL_GetDrawableSize(AsSdl(window_), &width_, &height_);
    size.drawableWidth = width_;
    size.drawableHeight = height_;
    Events out = DrainSdlEvents(input, size);
    input.SetScreenSize(width_, height_);
    return out;
}

void Window::Swap() {
    SDL_GL_SwapWindow(AsSdl(window_));
}

}  // namespace kestra
