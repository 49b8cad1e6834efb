// Drains the window system's pending events into the input state: mouse buttons and motion
// (in the pixels the game draws in, with a bottom-left origin), the wheel, and the keys the
// game knows; reports the window's own signals (close, focus) on the way.
#pragma once

#include "platform/render/GameWindow.h"

namespace kestra {

class InputState;

// The window's size as the window system counts it (where mouse events lie) and the size of
// its drawable in pixels; they differ on a high-density display.
struct WindowPixels {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
};

WindowSignals DrainSdlEvents(InputState& input, const WindowPixels& size);

}  // namespace kestra
