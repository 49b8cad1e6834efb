/*
 * Ties the game's window to a canvas already on the page: Open makes the WebGL2 context and
 * attaches the input listeners, and Poll refits the canvas before handing over the queued events.
 */
#include "platform/backends/web/WebWindow.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/backends/web/WebInput.h"
#include "platform/input/Input.h"

namespace kestra {

namespace {
constexpr const char* kCanvas = "#canvas";
}

WebWindow::~WebWindow() {
    if (context_) emscripten_webgl_destroy_context(context_);
}

// The requested width and height are ignored, as the page's layout decides the size.
bool WebWindow::Open(int, int, const std::string& title, std::string* error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = false;
    attrs.depth = true;
    attrs.stencil = false;
    attrs.antialias = false;
    // Screenshots read the frame after it was drawn.
    attrs.preserveDrawingBuffer = true;
    Resize();
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attrs);
    // Emscripten returns a positive handle on success and zero or a negative error code otherwise.
    if (context <= 0) {
        if (error)
            *error =
                "cannot make a WebGL2 context on the page's canvas (error " + std::to_string(context) + ")";
        return false;
    }
    context_ = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    emscripten_set_window_title(title.c_str());
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    glVersion_ = v ? v : "?";
    WebInput::Attach(kCanvas);
    return true;
}

void WebWindow::Resize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // A canvas 400.5 CSS pixels wide at ratio 2 gets 801 pixels; the floor of 1 covers a canvas
    // with no layout size.
    int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    // Setting a canvas's size clears it, even to the same values, so it is touched only on a
    // change.
    if (w != width_ || h != height_) {
        emscripten_set_canvas_element_size(kCanvas, w, h);
        width_ = w;
        height_ = h;
    }
}

WebWindow::Events WebWindow::Poll(InputState& input) {
    // Comes first, so that pointer positions are scaled to the size this frame uses.
    Resize();
    Events out = WebInput::Drain(input, width_, height_);
    input.SetScreenSize(width_, height_);
    return out;
}

}  // namespace kestra
