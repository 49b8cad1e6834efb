// Turns one SDL event into input-state events: mouse buttons and motion (flipped to a
// bottom-left origin for a window `windowHeight` pixels high), the wheel, and the keys the
// game knows.
#pragma once

union SDL_Event;

namespace kestra {

class InputState;

void FeedSdlEvent(InputState& input, const SDL_Event& event, int windowHeight);

}  // namespace kestra
