// The most a model or sound file may make the game read, decode or allocate. Every size a file
// states is checked against its own length and these before anything is multiplied or
// allocated. The content's settings may change them (ContentLibrary::ReadLimitSettings); the
// engine installs them when it is made.
#pragma once

#include <cstdint>

namespace kestra {

struct ReadLimits {
    uint64_t modelVertices = 4'000'000;  // vertices and animation keys in one model
    uint64_t modelIndices = 12'000'000;  // triangle corners in one model
    uint64_t imagePixels = 64'000'000;   // pixels of one picture (inside a model, or a sprite)
    uint64_t audioSeconds = 600;         // one sound, decoded
    uint64_t minSampleRate = 8'000;      // Hz
    uint64_t maxSampleRate = 192'000;    // Hz
};

const ReadLimits& CurrentReadLimits();
void SetReadLimits(const ReadLimits& limits);

// Whether count * each fits in `limit`, checked by division so that nothing wraps.
inline bool FitsIn(uint64_t count, uint64_t each, uint64_t limit) {
    return each == 0 || count <= limit / each;
}

}  // namespace kestra
