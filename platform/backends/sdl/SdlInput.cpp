/*
 * Empties SDL's event queue in one pass. Quit, close and focus events are gathered into the
 * returned signals, while each event also goes to a translator that queues pointer, button, wheel
 * and key changes on the input state. The sizes passed in set the pointer scaling for the whole
 * pass.
 */
#include "platform/backends/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/input/Input.h"

namespace kestra {

namespace {
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_p:
            return KeyCode::P;
        case SDLK_r:
            return KeyCode::R;
        case SDLK_m:
            return KeyCode::M;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}

// SDL numbers left 1, middle 2 and right 3, whereas the input state is given left 0, right 1 and
// middle 2; -1 tells the caller to drop the button.
int ButtonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

void FeedSdlEvent(InputState& input, const SDL_Event& e, const WindowPixels& size) {
    // The floor of 1 keeps a window reported as zero wide from dividing by zero.
    const float sx =
        static_cast<float>(size.drawableWidth) / static_cast<float>(std::max(1, size.windowWidth));
    const float sy =
        static_cast<float>(size.drawableHeight) / static_cast<float>(std::max(1, size.windowHeight));
    const float h = static_cast<float>(size.drawableHeight);
    // SDL counts y downwards from the top, hence the subtraction: in an 800x600 window with a
    // 1600x1200 drawable, (100, 50) becomes (200, 1100).
    auto at = [=](int x, int y) { return Vec2(static_cast<float>(x) * sx, h - static_cast<float>(y) * sy); };
    switch (e.type) {
        case SDL_MOUSEMOTION:
            input.QueuePointerPosition(at(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (int b = ButtonOf(e.button.button); b >= 0) {
                // Queued ahead of the button, so that the press or release follows the place where
                // it happened.
                input.QueuePointerPosition(at(e.button.x, e.button.y));
                input.QueueButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports its amounts with the sign reversed; multiplying by -1 turns
            // them back.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.QueueScroll({e.wheel.x * dir, e.wheel.y * dir});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A held key sends repeated key-downs; only the real press and release go on.
            if (e.key.repeat) break;
            if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None)
                input.QueueKey(k, e.type == SDL_KEYDOWN);
            break;
        default:
            break;
    }
}

}  // namespace

WindowSignals DrainSdlEvents(InputState& input, const WindowPixels& size) {
    WindowSignals out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.quit = true;
        if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) out.focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.focusGained = true;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
        }
        FeedSdlEvent(input, e, size);
    }
    return out;
}

}  // namespace kestra
