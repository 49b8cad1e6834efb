// The frame's time snapshot: read once at the start of each frame.
#pragma once

#include <cstdint>

namespace kestra {

struct TimeState {
    double deltaTime = 0;          // game seconds of this frame (real × time scale)
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // game seconds since start
    double unscaledTime = 0;       // real seconds since start
    float timeScale = 1;
    int64_t frameCount = 0;  // frames completed before this one
    bool inFrame = false;    // a frame is being run now
    // The last frame that has begun: a wait begun now ends in a later frame.
    int64_t currentFrame() const { return inFrame ? frameCount : frameCount - 1; }
    // Longest real frame counted at once, so that a stall does not jump the game ahead.
    double maximumDeltaTime = 1.0 / 3.0;
};

// Static access to the current engine's time, for component code.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int64_t frameCount();
};

}  // namespace kestra
