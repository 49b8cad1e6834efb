// WAV files read without the window system: the sample formats we read, damaged and unsupported
// files, and the conversion to the mixer's 48 kHz stereo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/WavReader.h"

using namespace kestra;

namespace {
// Builds WAV files in memory and checks how they are decoded, refused and converted to the mix
// rate. The writers nest: numbers go in low byte first, whatever the host's order, sample helpers
// make the body of a data chunk, Chunk adds its id and size, and Riff wraps the lot. Damaged files
// come from cutting, reordering or mislabelling those pieces, and the expected messages depend on
// the exact byte counts. The last two tests go through files on disk.
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
// Low half first, to match Put16: 0x12345678 is written as 78 56 34 12.
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xffff));
    Put16(s, static_cast<uint16_t>(v >> 16));
}
// The size field counts the body alone. An odd body gets a zero byte after it that the size leaves
// out, so the next chunk starts at an even offset: a body of 7 bytes says 7 and takes 8.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string s = id;
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() & 1) s.push_back('\0');
    return s;
}
// The frame size normally follows from the format, so 2 channels of 16 bits give 4. Passing
// blockAlign writes another value, for formats where the division does not fit or for a header
// that contradicts itself. The body is 16 bytes and the whole chunk 24.
std::string Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, int blockAlign = -1) {
    std::string s;
    const auto align = static_cast<uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
    Put16(s, tag);
    Put16(s, channels);
    Put32(s, rate);
    // Unsigned arithmetic wraps here, so the largest possible rate can still be written to the
    // header.
    Put32(s, rate * align);
    Put16(s, align);
    Put16(s, bits);
    return Chunk("fmt ", s);
}
// The extensible layout: the sample format is in the sub-format GUID.
std::string FmtExtensible(uint16_t subFormat, uint16_t channels, uint32_t rate, uint16_t bits) {
    // Drops the 8 bytes of id and size and keeps the plain 16-byte body, which the fields below
    // extend to 40.
    std::string s = Fmt(0xFFFE, channels, rate, bits).substr(8);
    // The number of bytes that follow this field: 2 + 4 + 2 + 14 = 22.
    Put16(s, 22);
    Put16(s, bits);
    // The speaker mask: front left and front right for stereo, front centre otherwise.
    Put32(s, channels == 2 ? 3 : 4);
    Put16(s, subFormat);
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    s += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 14);
    return Chunk("fmt ", s);
}
// The size covers the WAVE tag and the chunks but not the 8 bytes before it, hence the 4. With no
// chunks the file is 12 bytes long.
std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}
// Takes ints so that values up to 255 can be listed without a narrowing error where char is
// signed.
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}
std::string Samples16(std::initializer_list<int16_t> values) {
    std::string s;
    for (int16_t v : values) Put16(s, static_cast<uint16_t>(v));
    return s;
}
std::string Float32(std::initializer_list<float> values) {
    std::string s;
    for (float v : values) {
        uint32_t bits;
        // Copies the float's bit pattern, which a cast would convert to a whole number instead.
        std::memcpy(&bits, &v, 4);
        Put32(s, bits);
    }
    return s;
}
}  // namespace

TEST(WavReader, ReadsEverySampleFormatWeSupport) {
    struct Case {
        const char* what;
        std::string file;
        int channels;
        std::vector<float> samples;
    };
    // Full scale is the size of the most negative value. Eight-bit samples are centred on 128, so
    // 0 gives -1 and 255 gives 127 / 128. The 24-bit bytes 00 00 80 need their sign extended to
    // give -1, and the 32-bit 0xc0000000 is -2^30 / 2^31 = -0.5. Floats are clamped, 2.0 to 1, and
    // NaN becomes silence. In the torn file three samples make one whole stereo frame, so two
    // remain.
    const Case cases[] = {
        {"8-bit unsigned mono",
         Riff(Fmt(1, 1, 8000, 8) + Chunk("data", Bytes({0, 128, 255}))),
         1,
         {-1.0f, 0.0f, 127 / 128.0f}},
        {"16-bit stereo",
         Riff(Fmt(1, 2, 22050, 16) + Chunk("data", Samples16({-32768, 16384, 0, 32767}))),
         2,
         {-1.0f, 0.5f, 0.0f, 32767 / 32768.0f}},
        {"24-bit mono",
         Riff(Fmt(1, 1, 48000, 24) + Chunk("data", Bytes({0, 0, 0x80, 0xff, 0xff, 0x3f}))),
         1,
         {-1.0f, 0x3fffff / 8388608.0f}},
        {"32-bit integer mono",
         Riff(Fmt(1, 1, 48000, 32) + Chunk("data", Bytes({0, 0, 0, 0xc0}))),
         1,
         {-0.5f}},
        {"32-bit float, out-of-range and non-finite values",
         Riff(Fmt(3, 1, 48000, 32) + Chunk("data", Float32({0.25f, 2.0f, NAN}))),
         1,
         {0.25f, 1.0f, 0.0f}},
        {"extensible PCM",
         Riff(FmtExtensible(1, 2, 44100, 16) + Chunk("data", Samples16({8192, -8192}))),
         2,
         {0.25f, -0.25f}},
        // Other chunks, of odd length and so padded, come before the samples.
        {"a padded LIST chunk first",
         Riff(Chunk("LIST", "INFOabc") + Fmt(1, 1, 8000, 16) + Chunk("fact", "1234") +
              Chunk("data", Samples16({16384}))),
         1,
         {0.5f}},
        // A torn last frame is dropped, not read past.
        {"a data chunk ending inside a frame",
         Riff(Fmt(1, 2, 8000, 16) + Chunk("data", Samples16({100, 200, 300}))),
         2,
         {100 / 32768.0f, 200 / 32768.0f}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto sound = DecodeWav(c.file, &error);
        ASSERT_TRUE(sound) << c.what << ": " << error;
        EXPECT_EQ(sound->channels, c.channels) << c.what;
        // Has to stop on a mismatch, since the loop indexes both lists by the expected length.
        ASSERT_EQ(sound->samples.size(), c.samples.size()) << c.what;
        for (size_t i = 0; i < c.samples.size(); ++i)
            EXPECT_FLOAT_EQ(sound->samples[i], c.samples[i]) << c.what << ", sample " << i;
    }
}

TEST(WavReader, DamagedAndUnsupportedFilesSayWhatIsWrong) {
    // A complete format chunk of 24 bytes, 8 of header and 16 of body; the cuts below count on
    // that.
    const std::string good = Fmt(1, 1, 8000, 16);
    struct Case {
        const char* what;
        std::string file;
        std::string message;
    };
    // The cuts follow from the layout. Keeping 12 + 24 + 8 + 4 bytes leaves 4 of the 6 sample
    // bytes, and keeping 20 leaves the fmt header with no body. The 12-bit case passes a frame
    // size of 2, because 12 / 8 would round down to 1. The stereo case with frames of 2 bytes
    // contradicts its own 2 x 16 bits, which need 4.
    const Case cases[] = {
        {"empty", "", "not a readable WAV file (no RIFF/WAVE header)"},
        {"truncated header", Riff("").substr(0, 9), "no RIFF/WAVE header"},
        {"not a RIFF file", "RIFX" + Riff("").substr(4), "no RIFF/WAVE header"},
        {"another RIFF kind",
         "RIFF\x04\x00\x00\x00"
         "AVI ",
         "no RIFF/WAVE header"},
        {"no chunks", Riff(""), "not a readable WAV file (no fmt chunk)"},
        {"no data chunk", Riff(good), "not a readable WAV file (no data chunk)"},
        {"samples before the format", Riff(Chunk("data", Samples16({1})) + good),
         "the data chunk comes before any fmt chunk"},
        {"a short fmt chunk", Riff(Chunk("fmt ", good.substr(8, 14))), "the fmt chunk is 14 bytes, under 16"},
        {"a data chunk longer than the file",
         Riff(good + Chunk("data", Samples16({1, 2, 3}))).substr(0, 12 + 24 + 8 + 4),
         "the 'data' chunk says 6 bytes, but only 4 follow"},
        {"a chunk size past the end", Riff(good).substr(0, 20),
         "the 'fmt ' chunk says 16 bytes, but only 0 follow"},
        {"compressed (ADPCM)", Riff(Fmt(2, 1, 8000, 4, 256) + Chunk("data", "xx")),
         "unsupported WAV format (sample format 2"},
        {"12-bit PCM", Riff(Fmt(1, 1, 8000, 12, 2) + Chunk("data", "xx")),
         "unsupported WAV format (12-bit PCM"},
        {"64-bit float", Riff(Fmt(3, 1, 8000, 64) + Chunk("data", "xx")),
         "unsupported WAV format (64-bit float"},
        {"surround", Riff(Fmt(1, 6, 8000, 16) + Chunk("data", "xx")), "unsupported WAV format (6 channels"},
        {"no channels", Riff(Fmt(1, 0, 8000, 16) + Chunk("data", "xx")),
         "unsupported WAV format (0 channels"},
        {"a rate of 0", Riff(Fmt(1, 1, 0, 16) + Chunk("data", "xx")),
         "unsupported WAV format (sample rate 0 Hz; 8000 to 192000 Hz are read)"},
        {"a rate of 1 Hz", Riff(Fmt(1, 1, 1, 16) + Chunk("data", std::string(20000, '\0'))),
         "unsupported WAV format (sample rate 1 Hz; 8000 to 192000 Hz are read)"},
        {"a rate just under the lowest", Riff(Fmt(1, 1, 7999, 16) + Chunk("data", "xx")),
         "sample rate 7999 Hz"},
        {"a rate just over the highest", Riff(Fmt(1, 2, 192001, 16) + Chunk("data", "xxxx")),
         "sample rate 192001 Hz"},
        {"the largest rate a header holds", Riff(Fmt(1, 1, 0xffffffffu, 16) + Chunk("data", "xx")),
         "sample rate 4294967295 Hz"},
        {"a frame size that does not fit", Riff(Fmt(1, 2, 8000, 16, 2) + Chunk("data", "xx")),
         "unsupported WAV format (frames of 2 bytes for 2 x 16 bits)"},
        {"a short extensible fmt chunk", Riff(Chunk("fmt ", FmtExtensible(1, 1, 8000, 16).substr(8, 30))),
         "an extensible fmt chunk under 40 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(DecodeWav(c.file, &error)) << c.what;
        // Looks for the message anywhere in the error, so a case may give only the part that
        // matters to it.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// The rates at the ends of the range read; a sound longer than the limit is refused before it
// is decoded, one at the limit reads.
TEST(WavReader, RatesAndLengthsWithinTheLimitsRead) {
    for (uint32_t rate : {8000u, 192000u}) {
        std::string error;
        auto sound = DecodeWav(Riff(Fmt(1, 1, rate, 16) + Chunk("data", Samples16({1, 2}))), &error);
        ASSERT_TRUE(sound) << rate << ": " << error;
        EXPECT_EQ(sound->rate, static_cast<int>(rate));
    }
    ReadLimits limits;
    limits.audioSeconds = 1;
    // One second exactly: 8000 frames of 2 bytes.
    const std::string second(8000 * 2, '\0');
    std::string error;
    EXPECT_TRUE(DecodeWav(Riff(Fmt(1, 1, 8000, 16) + Chunk("data", second)), limits, &error)) << error;
    // A single frame more, 8001 in all, is already over the limit. The message rounds the length
    // up, so it says 2 s and not a puzzling 1 s against a limit of 1 s.
    EXPECT_FALSE(DecodeWav(Riff(Fmt(1, 1, 8000, 16) + Chunk("data", second + "xx")), limits, &error));
    EXPECT_EQ(error, "unsupported WAV file (the data chunk holds 2 s of sound; at most 1 s are read)");
    // With both ends equal only one rate passes. The message must quote the limits it was given
    // and not the defaults.
    limits.minSampleRate = limits.maxSampleRate = 44100;
    EXPECT_FALSE(DecodeWav(Riff(Fmt(1, 1, 8000, 16) + Chunk("data", "xx")), limits, &error));
    EXPECT_EQ(error, "unsupported WAV format (sample rate 8000 Hz; 44100 to 44100 Hz are read)");
}

TEST(WavReader, ConvertsToStereoAtTheMixRate) {
    WavSound mono{48000, 1, {0.1f, -0.2f, 0.3f}};
    // At the same rate the samples pass through unchanged, and a mono sample goes to both sides.
    EXPECT_EQ(ToStereoAt(mono, 48000), (std::vector<float>{0.1f, 0.1f, -0.2f, -0.2f, 0.3f, 0.3f}));
    WavSound stereo{48000, 2, {0.1f, -0.1f}};
    EXPECT_EQ(ToStereoAt(stereo, 48000), (std::vector<float>{0.1f, -0.1f}));
    EXPECT_TRUE(ToStereoAt(WavSound{22050, 1, {}}, 48000).empty());

    // Resampling keeps the length in seconds, a steady level, and the shape of a tone.
    struct Case {
        int from;
        size_t frames;
    };
    // The rates cover upward and downward conversion, whole ratios and uneven ones, and a sound of
    // only 3 frames.
    for (Case c :
         {Case{22050, 22050}, Case{24000, 12000}, Case{44100, 441}, Case{96000, 9600}, Case{8000, 3}}) {
        WavSound tone{c.from, 2, {}};
        WavSound level{c.from, 1, std::vector<float>(c.frames, 0.5f)};
        for (size_t i = 0; i < c.frames; ++i) {
            // The left side carries a 440 Hz tone and the right a constant, so any mixing or
            // swapping of the sides shows up.
            tone.samples.push_back(static_cast<float>(0.8 * std::sin(2 * M_PI * 440.0 * i / c.from)));
            tone.samples.push_back(-0.25f);
        }
        // The length in seconds is kept to the nearest frame: 441 frames at 44100 Hz become 480,
        // and 3 at 8000 Hz become 18.
        const auto expected =
            static_cast<size_t>(std::llround(static_cast<double>(c.frames) * 48000 / c.from));
        std::vector<float> out = ToStereoAt(tone, 48000);
        ASSERT_EQ(out.size(), 2 * expected) << c.from;
        double worst = 0;
        // Leaves out the last four frames, where the input runs out. Adding to j avoids the wrap
        // of an unsigned subtraction if the output were shorter than that.
        for (size_t j = 0; j + 4 < expected; ++j) {
            worst = std::max(worst, std::fabs(out[2 * j] - 0.8 * std::sin(2 * M_PI * 440.0 * j / 48000)));
            EXPECT_FLOAT_EQ(out[2 * j + 1], -0.25f) << c.from << " at " << j;
        }
        // Three frames are too few to judge the shape of a tone, so that case checks only the
        // length and the steady levels.
        if (c.frames > 100) {
            EXPECT_LT(worst, 0.01) << c.from;
        }
        // The steady level is checked to the very last sample, so the resampler may not fade at
        // the ends.
        for (float v : ToStereoAt(level, 48000)) ASSERT_FLOAT_EQ(v, 0.5f) << c.from;
    }
}

TEST(WavReader, FilesThatCannotBeReadAreNamed) {
    test::TempDir dir;
    std::string error;
    const std::string missing = dir.File("missing.wav");
    EXPECT_FALSE(ReadWav(missing, &error));
    // Finding the text at position 0 means the error starts with it: the path comes first, then
    // the reason.
    EXPECT_EQ(error.rfind(missing + ": not a readable WAV file (", 0), 0u) << error;
    const std::string truncated = dir.File("truncated.wav");
    // 46 bytes are 12 + 24 + 8 + 2, so the data chunk promises 4 bytes and only 2 follow.
    dir.Write("truncated.wav", Riff(Fmt(1, 1, 8000, 16) + Chunk("data", Samples16({1, 2}))).substr(0, 46));
    EXPECT_FALSE(ReadWav(truncated, &error));
    EXPECT_EQ(error.rfind(truncated + ": not a readable WAV file (the 'data' chunk", 0), 0u) << error;
}

// Every sound the game ships reads, at the length its header gives.
TEST(WavReader, TheGamesSoundsRead) {
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(KESTRA_CONTENT_DIR) + "/audio")) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        auto sound = DecodeWav(bytes, &error);
        ASSERT_TRUE(sound) << entry.path() << ": " << error;
        // The same file is read both ways: DecodeWav keeps the file's own rate, while the clip is
        // counted at the mix rate. Dividing each by its rate compares seconds, and the tolerance
        // covers rounding to whole frames.
        auto clip = ReadWav(entry.path().string(), &error);
        ASSERT_TRUE(clip) << error;
        EXPECT_NEAR(static_cast<double>(clip->frames()) / kMixRate,
                    static_cast<double>(sound->frames()) / sound->rate, 1e-3)
            << entry.path();
    }
    // Without this a folder holding no WAV files would pass unnoticed.
    EXPECT_GT(count, 0);
}
