// The sound reader: whatever a WAV file holds, decoding it and converting it to the mixer's
// rate gives samples in [-1, 1] of the length its header gives, or an error, and never crashes
// or allocates beyond the read limits.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "platform/audio/WavReader.h"

using namespace kestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto sound = DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!sound) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (sound->channels < 1 || sound->channels > 2 || sound->samples.size() > size) std::abort();
    const std::vector<float> out = ToStereoAt(*sound, 48000);
    const double seconds = static_cast<double>(sound->frames()) / sound->rate;
    if (std::fabs(static_cast<double>(out.size() / 2) / 48000 - seconds) > 1.0 / 48000 + 1e-9) std::abort();
    for (float v : out)
        if (!(v >= -1.0f && v <= 1.0f)) std::abort();
    return 0;
}
