// The page's events as the game's input: the mouse, the first finger on the canvas (a drag
// aims, lifting it fires, as the mouse does; other fingers are ignored), the keys the game
// knows, the browser's back gesture (as Escape, like a phone's back button) and the page being
// hidden or shown (as the window losing or gaining focus). The events are queued as they come
// and handed to the input state once a frame.
#pragma once

#include "platform/render/GameWindow.h"

namespace kestra {

class InputState;

namespace WebInput {

// Listens on the canvas with the CSS selector `canvas` and on the page.
void Attach(const char* canvas);
// Hands the queued events to `input`; positions are in drawable pixels of a canvas `width` by
// `height`, origin bottom-left.
WindowSignals Drain(InputState& input, int width, int height);

}  // namespace WebInput

}  // namespace kestra
