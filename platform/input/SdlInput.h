// Drains the window system's pending events into the input state: mouse buttons and motion
// (flipped to a bottom-left origin for a window `windowHeight` pixels high), the wheel, and the
// keys the game knows; reports the window's own signals (close, focus) on the way.
#pragma once

namespace kestra {

class InputState;

struct WindowSignals {
    bool quit = false;
    bool focusLost = false;
    bool focusGained = false;
};

WindowSignals DrainSdlEvents(InputState& input, int windowHeight);

}  // namespace kestra
