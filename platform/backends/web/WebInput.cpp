#include "platform/backends/web/WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/input/Input.h"

namespace kestra {

namespace {

struct Pending {
    enum Kind { Move, Button, Scroll, Key, Hidden, Shown } kind;
    double x = 0, y = 0;  // CSS pixels from the canvas's top-left; the scroll amount
    int button = 0;
    bool down = false;
    KeyCode key = KeyCode::None;
    bool touch = false;
};

std::vector<Pending> queue;
double cssWidth = 1, cssHeight = 1;
long primaryTouch = -1;  // the finger that stands for the mouse; -1 when none is down
const char* canvasSelector = "#canvas";

KeyCode KeyOf(const char* code) {
    struct Entry {
        const char* code;
        KeyCode key;
    };
    static const Entry table[] = {
        {"Escape", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"KeyP", KeyCode::P},
        {"KeyR", KeyCode::R},
        {"KeyM", KeyCode::M},
        {"F1", KeyCode::F1},
        {"F12", KeyCode::F12},
    };
    for (const Entry& e : table)
        if (std::strcmp(code, e.code) == 0) return e.key;
    return KeyCode::None;
}

int ButtonOf(unsigned short b) {
    switch (b) {
        case 0:
            return 0;
        case 1:
            return 2;
        case 2:
            return 1;
        default:
            return -1;
    }
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Pending p{Pending::Move};
    p.x = e->targetX;
    p.y = e->targetY;
    queue.push_back(p);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN || type == EMSCRIPTEN_EVENT_MOUSEUP) {
        int b = ButtonOf(e->button);
        if (b < 0) return EM_FALSE;
        p.kind = Pending::Button;
        p.button = b;
        p.down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
        queue.push_back(p);
    }
    return EM_TRUE;
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
    Pending p{Pending::Scroll};
    // One notch of a wheel is about 100 pixels of page scroll; the game counts notches, up positive.
    p.x = -e->deltaX / 100.0;
    p.y = -e->deltaY / 100.0;
    queue.push_back(p);
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    // A finger whose end the page never heard of (it lifted outside the page) is let go of
    // when the next one lands, so that touch never stops working.
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && primaryTouch >= 0) {
        bool present = false;
        for (int i = 0; i < e->numTouches; ++i) present = present || e->touches[i].identifier == primaryTouch;
        if (!present) {
            Pending up{Pending::Button};
            up.button = 0;
            up.down = false;
            queue.push_back(up);
            primaryTouch = -1;
        }
    }
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            if (primaryTouch >= 0) continue;  // a second finger is ignored
            primaryTouch = t.identifier;
        } else if (t.identifier != primaryTouch) {
            continue;
        }
        Pending p{Pending::Move};
        p.x = t.targetX;
        p.y = t.targetY;
        queue.push_back(p);
        if (type != EMSCRIPTEN_EVENT_TOUCHMOVE) {
            p.kind = Pending::Button;
            p.touch = true;
            p.button = 0;
            p.down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
            queue.push_back(p);
            if (!p.down) primaryTouch = -1;
        }
    }
    // Handled here: the browser sends no mouse events of its own for the touch, nor scrolls.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    KeyCode k = KeyOf(e->code);
    if (k == KeyCode::None) return EM_FALSE;
    if (!e->repeat) {
        Pending p{Pending::Key};
        p.key = k;
        p.down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        queue.push_back(p);
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    queue.push_back(Pending{e->hidden ? Pending::Hidden : Pending::Shown});
    return EM_FALSE;
}

// The browser's back gesture: the page keeps one history entry of its own in front, so going
// back stays on the page, and tells the game as a press of Escape.
// clang-format off: JavaScript
EM_JS(void, ListenForBack, (), {
    if (typeof window == "undefined" || !window.history) return;
    history.pushState({kestra : 1}, "");
    window.addEventListener(
        "popstate", function() {
            history.pushState({kestra : 1}, "");
            Module["_kestra_web_back"]();
        });
});
// clang-format on

}  // namespace

}  // namespace kestra

extern "C" EMSCRIPTEN_KEEPALIVE void kestra_web_back() {
    using kestra::Pending;
    Pending p{Pending::Key};
    p.key = kestra::KeyCode::Escape;
    p.down = true;
    kestra::queue.push_back(p);
    p.down = false;
    kestra::queue.push_back(p);
}

namespace kestra {

void WebInput::Attach(const char* canvas) {
    canvasSelector = canvas;
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(canvas, nullptr, EM_TRUE, OnWheel);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    ListenForBack();
}

WindowSignals WebInput::Drain(InputState& input, int width, int height) {
    emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
    double sx = width / (cssWidth > 0 ? cssWidth : 1), sy = height / (cssHeight > 0 ? cssHeight : 1);
    WindowSignals out;
    size_t handled = 0;
    for (; handled < queue.size(); ++handled) {
        const Pending& p = queue[handled];
        // A finger lands where it lands, not where the last one lifted: the jump to it is the
        // frame's motion, and the press waits for the next frame, so that the jump is no drag.
        if (p.kind == Pending::Button && p.touch && p.down && handled > 0) break;
        switch (p.kind) {
            case Pending::Move:
                input.QueuePointerPosition(
                    Vec2(static_cast<float>(p.x * sx), static_cast<float>(height - p.y * sy)));
                break;
            case Pending::Button:
                input.QueueButton(p.button, p.down);
                break;
            case Pending::Scroll:
                input.QueueScroll({static_cast<float>(p.x), static_cast<float>(p.y)});
                break;
            case Pending::Key:
                input.QueueKey(p.key, p.down);
                break;
            case Pending::Hidden:
                out.focusLost = true;
                break;
            case Pending::Shown:
                out.focusGained = true;
                break;
        }
    }
    queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(handled));
    return out;
}

}  // namespace kestra
