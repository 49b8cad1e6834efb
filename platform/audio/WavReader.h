// Reads WAV files (RIFF/WAVE) into float samples and converts them to the mixer's format,
// without the window system's libraries. Read: PCM of 8 (unsigned), 16, 24 or 32 bits and
// 32-bit float, mono or stereo, at 8 to 192 kHz (the read limits), also in the extensible layout; other
// chunks are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ReadLimits.h"

namespace kestra {

struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, in [-1, 1]
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// The samples of a whole WAV file's bytes; nullopt with `error` saying what is wrong (the
// caller names the file). Sample rates and lengths beyond `limits` (by default the current
// read limits) are refused before anything is decoded.
std::optional<WavSound> DecodeWav(std::string_view bytes, std::string* error);
std::optional<WavSound> DecodeWav(std::string_view bytes, const ReadLimits& limits, std::string* error);

// Interleaved stereo at `rate` (mono goes to both sides), resampled with cubic interpolation;
// the length in seconds stays the same.
std::vector<float> ToStereoAt(const WavSound& sound, int rate);

}  // namespace kestra
