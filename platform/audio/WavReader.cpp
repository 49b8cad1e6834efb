/*
 * Turns the bytes of a WAV file into float samples, and turns those into stereo at a chosen rate.
 * DecodeWav walks the chunks in file order: ReadFormat checks the fmt chunk and fills a Format,
 * which the first data chunk then needs to size its output and to convert each value through
 * Sample. Nothing is kept between calls, and a refusal leaves its reason in the caller's string by
 * way of Fail. ToStereoAt works on a decoded sound alone and reports nothing: input it can't use
 * gives an empty vector.
 */
#include "platform/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/ReadLimits.h"

namespace kestra {

namespace {
constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
// Says only that the real tag sits further on in the chunk; ReadFormat swaps it for that tag, so
// Sample never meets this value.
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Built byte by byte, low byte first, so neither the alignment of `p` nor the host's byte order
// matters. The caller must have checked that the bytes are there.
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
// Each byte is widened before its shift: a byte of 128 or more moved up by 24 would not fit a
// signed int.
uint32_t U32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Once ReadFormat has returned true, blockAlign equals channels * bits / 8 and is not zero, and
// DecodeWav relies on both. After a false return the fields may be partly filled.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Returns false so that a check can report and leave in one statement. `error` may be null, and a
// successful decode never writes to it.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

bool ReadFormat(const unsigned char* p, uint32_t size, Format& f, const ReadLimits& limits,
                std::string* error) {
    if (size < 16)
        return Fail(
            error, "not a readable WAV file (the fmt chunk is " + std::to_string(size) + " bytes, under 16)");
    f.tag = U16(p);
    f.channels = U16(p + 2);
    const uint32_t rate = U32(p + 4);
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sample format is the first two bytes of the sub-format GUID.
        if (size < 40) return Fail(error, "not a readable WAV file (an extensible fmt chunk under 40 bytes)");
        f.tag = U16(p + 24);
    }
    // The first check that fails gives the message. The frame size comes last, when channels and
    // bits are known to be supported: 16-bit stereo must have 2 * 16 / 8 = 4 bytes.
    std::string what;
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        what = "sample format " + std::to_string(f.tag) + "; PCM and float are read";
    else if (f.tag == kFormatPcm && f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32)
        what = std::to_string(f.bits) + "-bit PCM; 8, 16, 24 and 32 bits are read";
    else if (f.tag == kFormatFloat && f.bits != 32)
        what = std::to_string(f.bits) + "-bit float; 32 bits are read";
    else if (f.channels != 1 && f.channels != 2)
        what = std::to_string(f.channels) + " channels; mono and stereo are read";
    else if (rate < limits.minSampleRate || rate > limits.maxSampleRate)
        what = "sample rate " + std::to_string(rate) + " Hz; " + std::to_string(limits.minSampleRate) +
               " to " + std::to_string(limits.maxSampleRate) + " Hz are read";
    else if (f.blockAlign != f.channels * f.bits / 8)
        what = "frames of " + std::to_string(f.blockAlign) + " bytes for " + std::to_string(f.channels) +
               " x " + std::to_string(f.bits) + " bits";
    if (!what.empty()) return Fail(error, "unsupported WAV format (" + what + ")");
    f.rate = static_cast<int>(rate);
    return true;
}

float Sample(const unsigned char* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives 127/128.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word, so their sign bit becomes the word's
            // own: 0x800000 turns into 0x80000000, which gives -1.
            const uint32_t u = static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                               static_cast<uint32_t>(p[2]) << 24;
            return static_cast<float>(static_cast<int32_t>(u) / 2147483648.0);
        }
        default:
            if (f.tag == kFormatFloat) {
                uint32_t bits = U32(p);
                float v;
                std::memcpy(&v, &bits, sizeof v);
                // NaN would pass through clamp unchanged, so it is caught first and, like the
                // infinities, becomes silence.
                return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            }
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}
}  // namespace

std::optional<WavSound> DecodeWav(std::string_view bytes, std::string* error) {
    return DecodeWav(bytes, CurrentReadLimits(), error);
}

std::optional<WavSound> DecodeWav(std::string_view bytes, const ReadLimits& limits, std::string* error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    // The size is tested first, so that neither memcmp reads past the end of a short input.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        Fail(error, "not a readable WAV file (no RIFF/WAVE header)");
        return std::nullopt;
    }
    Format format;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= size) {
        std::string id(reinterpret_cast<const char*>(data + at), 4);
        const uint32_t length = U32(data + at + 4);
        const size_t body = at + 8;
        // Compared with what is left rather than by adding to `at`, so a huge length can't wrap
        // round. The loop condition keeps `body` within `size`, so the subtraction can't go below
        // zero.
        if (length > size - body) {
            Fail(error, "not a readable WAV file (the '" + id + "' chunk says " + std::to_string(length) +
                            " bytes, but only " + std::to_string(size - body) + " follow)");
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (!ReadFormat(data + body, length, format, limits, error)) return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                Fail(error, "not a readable WAV file (the data chunk comes before any fmt chunk)");
                return std::nullopt;
            }
            WavSound out;
            out.rate = format.rate;
            out.channels = format.channels;
            const size_t frames =
                length / static_cast<size_t>(format.blockAlign);  // a torn last frame is dropped
            const size_t width = static_cast<size_t>(format.bits / 8);
            // The rate is at least minSampleRate here, so the decoded length is bounded too.
            const uint64_t rate = static_cast<uint64_t>(format.rate);
            // Rounded up, so a part of a second counts as a whole one: 44101 frames at 44100 Hz
            // count as 2. The test comes before the resize, so a refused length allocates nothing.
            const uint64_t seconds = (frames + rate - 1) / rate;
            if (seconds > limits.audioSeconds) {
                Fail(error, "unsupported WAV file (the data chunk holds " + std::to_string(seconds) +
                                " s of sound; at most " + std::to_string(limits.audioSeconds) +
                                " s are read)");
                return std::nullopt;
            }
            out.samples.resize(frames * static_cast<size_t>(format.channels));
            // Frames have no padding, so value i starts at i * width whatever its channel.
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = Sample(data + body + i * width, format);
            return out;
        }
        // For an odd last chunk without its pad byte this lands one past the end, which just ends
        // the loop.
        at = body + length + (length & 1);  // chunks are padded to an even length
    }
    Fail(error,
         haveFormat ? "not a readable WAV file (no data chunk)" : "not a readable WAV file (no fmt chunk)");
    return std::nullopt;
}

std::vector<float> ToStereoAt(const WavSound& sound, int rate) {
    const size_t in = sound.frames();
    std::vector<float> out;
    if (in == 0 || rate <= 0 || sound.rate <= 0) return out;
    // Indices beyond either end repeat the edge frame, so the interpolation needs no special case
    // there. Channel 1 of a mono sound reads channel 0.
    auto at = [&](long long i, int channel) {
        i = std::clamp<long long>(i, 0, static_cast<long long>(in) - 1);
        return sound.samples[static_cast<size_t>(i) * static_cast<size_t>(sound.channels) +
                             static_cast<size_t>(std::min(channel, sound.channels - 1))];
    };
    if (sound.rate == rate) {
        out.resize(in * 2);
        for (size_t i = 0; i < in; ++i) {
            out[2 * i] = at(static_cast<long long>(i), 0);
            out[2 * i + 1] = at(static_cast<long long>(i), 1);
        }
        return out;
    }
    const double step = static_cast<double>(sound.rate) / rate;
    // 100 frames from 22050 to 44100 Hz become 200. A very short sound can round to none: 1 frame
    // from 48000 to 8000 Hz gives an empty result.
    const auto frames = static_cast<size_t>(std::llround(static_cast<double>(in) * rate / sound.rate));
    out.resize(frames * 2);
    for (size_t j = 0; j < frames; ++j) {
        // Worked out from j each time, not summed, so rounding errors don't pile up. With a step
        // of 0.5, j = 3 gives position 1.5, so i = 1 and t = 0.5.
        const double pos = static_cast<double>(j) * step;
        const auto i = static_cast<long long>(pos);
        const auto t = static_cast<float>(pos - static_cast<double>(i));
        // A mono sound is worked out once and given to both sides.
        const int sides = std::min(sound.channels, 2);
        for (int c = 0; c < sides; ++c) {
            // Catmull-Rom through the four samples around the position.
            const float p0 = at(i - 1, c), p1 = at(i, c), p2 = at(i + 1, c), p3 = at(i + 2, c);
            const float v =
                p1 + 0.5f * t *
                         (p2 - p0 +
                          t * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3 + t * (3.0f * (p1 - p2) + p3 - p0)));
            // The curve can overshoot its samples: 0, 1, 1, 0 at t = 0.5 gives 1.125, which is cut
            // to 1.
            out[2 * j + static_cast<size_t>(c)] = std::clamp(v, -1.0f, 1.0f);
        }
        if (sides == 1) out[2 * j + 1] = out[2 * j];
    }
    return out;
}

}  // namespace kestra
