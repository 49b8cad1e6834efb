/*
 * Owns the SDL window and its OpenGL context, from creation to teardown. Open has to succeed
 * before Poll or Swap is used, as both work on the window it makes. Poll drains SDL's queue into
 * the input state and then refreshes the drawable size, and Swap presents the back buffer.
 */
#include "platform/render/Window.h"

#include <GL/glcorearb.h>
#include <SDL.h>

#include "platform/input/Input.h"
#include "platform/input/SdlInput.h"

namespace kestra {

Window::~Window() {
    // The context goes before the window it was made for, and the video subsystem last.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(int width, int height, const std::string& title, std::string* error) {
    // SDL_GetError is read before the window is destroyed, so that the message tells of the
    // original failure and not of a later call.
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        if (window_) SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start the video system");
    // SDL applies these attributes when the window and context are created, so they must be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) return fail("cannot open a window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail("cannot make an OpenGL 3.3 context");
    SDL_GL_SetSwapInterval(1);
    // The drawable size is in pixels and can differ from the requested width and height on
    // high-density displays.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    // Needs the context current, which SDL_GL_CreateContext has just made it; a null version
    // string becomes "?".
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = v ? v : "?";
    return true;
}

Window::Events Window::Poll(InputState& input) {
    Events out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.quit = true;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
        }
        FeedSdlEvent(input, e, height_);
    }
    // Read once after the queue is empty, so several resizes in one poll end with the final size.
    SDL_GL_GetDrawableSize(window_, &width_, &height_);
    input.SetScreenSize(width_, height_);
    return out;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace kestra
