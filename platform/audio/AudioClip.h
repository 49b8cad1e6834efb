// A sound: a WAV file under content/audio, named by its path there ("shot" or "shot.wav").
// Samples are read once per file and shared, converted to the mixer's format (48 kHz stereo
// float).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace kestra {

struct ClipSamples {
    std::vector<float> data;  // interleaved stereo at kMixRate
    size_t frames() const { return data.size() / 2; }
};

constexpr int kMixRate = 48000;

struct AudioClip {
    std::string name;
    std::shared_ptr<const ClipSamples> samples;
    explicit operator bool() const { return samples != nullptr; }
    float length() const { return samples ? static_cast<float>(samples->frames()) / kMixRate : 0.0f; }
    // The clip of that name in the running engine's content folder; none (with an error
    // logged) when it does not exist or is not a readable WAV file.
    static AudioClip Load(const std::string& name);
};

// Reads a WAV file into mixer samples; nullptr with a message naming the file on failure.
std::shared_ptr<const ClipSamples> ReadWav(const std::string& file, std::string* error);

template <>
struct Codec<AudioClip> {
    // A name under content/audio, or null for none.
    static void Decode(const Value& v, AudioClip& out, DecodeContext& ctx);
    static std::string Describe() { return "audio clip"; }
};

}  // namespace kestra
