// Reads WAV files (RIFF/WAVE) into float samples and converts them to the mixer's format,
// without the window system's libraries. Read: PCM of 8 (unsigned), 16, 24 or 32 bits and
// 32-bit float, mono or stereo, at any rate, also in the extensible layout; other chunks are
// skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra {

struct WavSound {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, in [-1, 1]
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// The samples of a whole WAV file's bytes; nullopt with `error` saying what is wrong (the
// caller names the file).
std::optional<WavSound> DecodeWav(std::string_view bytes, std::string* error);

// Interleaved stereo at `rate` (mono goes to both sides), resampled with cubic interpolation;
// the length in seconds stays the same.
std::vector<float> ToStereoAt(const WavSound& sound, int rate);

}  // namespace kestra
