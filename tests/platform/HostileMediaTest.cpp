// Model and sound files made to break the readers: sizes that wrap when multiplied, offsets past
// the end, counts that would allocate gigabytes, JSON nested past any stack, sample rates that
// resample into gigabytes, pictures too large to decode. Each is refused with an error that names
// the file and the field, before anything large is allocated.
#include <gmock/gmock.h>

#include <cstdint>
#include <string>

#include "TestSupport.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/gltf/GltfReader.h"
#include "platform/core/ReadLimits.h"

using namespace kestra;
using ::testing::HasSubstr;

namespace {

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// A binary glTF of the given JSON and binary chunk, each padded to four bytes.
std::string Glb(std::string json, std::string bin) {
    while (json.size() % 4) json.push_back(' ');
    while (bin.size() % 4) bin.push_back('\0');
    std::string s = "glTF";
    Put32(s, 2);
    Put32(s, static_cast<uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
    Put32(s, static_cast<uint32_t>(json.size()));
    Put32(s, 0x4E4F534A);
    s += json;
    if (!bin.empty()) {
        Put32(s, static_cast<uint32_t>(bin.size()));
        Put32(s, 0x004E4942);
        s += bin;
    }
    return s;
}

// One triangle's positions in a 36-byte buffer, with `accessor` members and `extra` top-level
// members added.
std::string Triangle(const std::string& accessor, const std::string& extra = "") {
    std::string json =
        R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"mesh":0}],)"
        R"("meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],)"
        R"("accessors":[{"bufferView":0,"componentType":5126,"type":"VEC3")" +
        accessor + R"(}],"bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36}])" +
        extra + "}";
    return Glb(json, std::string(36, '\0'));
}

std::string Wav(uint32_t rate, size_t dataBytes) {
    std::string fmt;
    auto put16 = [&](uint16_t v) {
        fmt.push_back(static_cast<char>(v & 0xff));
        fmt.push_back(static_cast<char>(v >> 8));
    };
    put16(1);
    put16(1);
    Put32(fmt, rate);
    Put32(fmt, rate * 2);
    put16(2);
    put16(16);
    std::string chunks = "fmt ";
    Put32(chunks, static_cast<uint32_t>(fmt.size()));
    chunks += fmt + "data";
    Put32(chunks, static_cast<uint32_t>(dataBytes));
    chunks += std::string(dataBytes, '\0');
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

// The header of a PNG picture of w x h pixels (the reader looks no further).
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    auto be32 = [&](uint32_t v) {
        for (int i = 3; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    be32(13);
    s += "IHDR";
    be32(w);
    be32(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be32(0);  // the checksum, which is not checked for the size
    return s;
}

struct Case {
    const char* name;  // the file, under the test's folder
    std::string bytes;
    std::vector<std::string> said;  // each part of the error
};

std::string Read(const std::string& file) {
    std::string error;
    if (file.ends_with(".wav")) {
        EXPECT_EQ(ReadWav(file, &error), nullptr);
    } else {
        EXPECT_EQ(LoadModelFile(file, &error), nullptr);
    }
    return error;
}

TEST(HostileMedia, EachFileIsRefusedNamingTheFileAndTheField) {
    const std::string deep = R"(,"extras":)" + std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        // count x width wraps to a small number: the old bounds check passed and the copy wrote
        // past the buffer.
        {"WrappingCount.glb",
         Triangle(R"(,"count":6148914691236517206)"),
         {"mesh 0 primitive 0 positions (accessor 0) count 6148914691236517206"}},
        // The offset plus the view's offset wraps.
        {"WrappingOffset.glb",
         Triangle(R"(,"count":3,"byteOffset":18446744073709551610)"),
         {"positions (accessor 0) byteOffset is past the end of its buffer view"}},
        // Allocated before any check: 12 TB, then 24 GB.
        {"TeraCount.glb",
         Triangle(R"(,"count":1000000000000)"),
         {"positions (accessor 0) count 1000000000000"}},
        {"GigaCount.glb", Triangle(R"(,"count":2000000000)"), {"positions (accessor 0) count 2000000000"}},
        // 100,000 nested arrays overflowed the stack inside the glTF library.
        {"Deep.glb", Triangle(R"(,"count":3)", deep), {"its JSON is nested more than 256 levels deep"}},
        // 20 KB at 1 Hz resampled to 48 kHz is 7.7 GB of samples.
        {"OneHertz.wav", Wav(1, 20000), {"sample rate 1 Hz; 8000 to 192000 Hz are read"}},
        // A count that fits the buffer but not the view it names.
        {"PastTheView.glb",
         Triangle(R"(,"count":4)"),
         {"(accessor 0) count 4 reaches past the end of its buffer view"}},
        // A picture whose header asks for 134 M pixels.
        {"HugePicture.glb",
         [] {
             std::string png = PngHeader(16384, 8192);
             std::string json =
                 R"({"asset":{"version":"2.0"},"images":[{"bufferView":0,"mimeType":"image/png"}],)"
                 R"("bufferViews":[{"buffer":0,"byteLength":)" +
                 std::to_string(png.size()) + R"(}],"buffers":[{"byteLength":)" + std::to_string(png.size()) +
                 "}]}";
             return Glb(json, png);
         }(),
         {"image 0 is 16384 x 8192 pixels, more than the 64000000"}},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.name, c.bytes);
        const std::string file = dir.File(c.name);
        const std::string error = Read(file);
        EXPECT_THAT(error, HasSubstr(file));
        for (const std::string& part : c.said) EXPECT_THAT(error, HasSubstr(part));
    }
}

// The limits are settings: a model or sound that fits the defaults is refused under smaller
// ones, and one at the limit still reads.
TEST(HostileMedia, TheLimitsCanBeSet) {
    test::TempDir dir;
    dir.Write("Three.glb", Triangle(R"(,"count":3)"));
    dir.Write("Second.wav", Wav(8000, 16000));
    const ReadLimits defaults = CurrentReadLimits();
    std::string error;
    ReadLimits small = defaults;
    small.modelVertices = 2;
    small.audioSeconds = 1;
    SetReadLimits(small);
    EXPECT_EQ(LoadModelFile(dir.File("Three.glb"), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("count 3 is more elements than the model may have"));
    EXPECT_NE(ReadWav(dir.File("Second.wav"), &error), nullptr) << error;
    small.modelVertices = 3;
    small.modelIndices = 2;
    SetReadLimits(small);
    EXPECT_EQ(LoadModelFile(dir.File("Three.glb"), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("is more indices than the model may have"));
    small.modelIndices = 3;
    SetReadLimits(small);
    EXPECT_NE(LoadModelFile(dir.File("Three.glb"), &error), nullptr) << error;
    SetReadLimits(defaults);
}

}  // namespace
