// PNG files written and read back: rows in either order, and pictures refused before they are
// decoded when they are missing, are no picture or state more pixels than the budget.
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/render/ImageFile.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::HasSubstr;

namespace {

// The start of a PNG file whose header states w x h RGBA pixels; nothing follows the header.
std::string PngHeader(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    auto be = [&](uint32_t v) {
        for (int shift : {24, 16, 8, 0}) s.push_back(static_cast<char>((v >> shift) & 0xff));
    };
    be(13);
    s += "IHDR";
    be(w);
    be(h);
    s += std::string("\x08\x06\x00\x00\x00", 5);
    be(0);  // the check sum, which the reader does not look at
    return s;
}

// 3 x 2 pixels, each a different colour: the top row first.
const std::vector<unsigned char> kTopDown = {
    255, 0, 0, 255, 0,  255, 0,  255, 0,   0,   255, 255,  // top: red, green, blue
    9,   9, 9, 255, 99, 99,  99, 128, 200, 200, 200, 0,    // bottom: dark, grey half seen, light unseen
};

std::vector<unsigned char> Flipped(const std::vector<unsigned char>& rows) {
    std::vector<unsigned char> out(rows.begin() + 12, rows.end());
    out.insert(out.end(), rows.begin(), rows.begin() + 12);
    return out;
}

}  // namespace

TEST(ImageFile, WrittenPixelsReadBackInEitherRowOrder) {
    TempDir dir;
    std::string error;
    ASSERT_TRUE(WritePng(dir.File("top.png"), kTopDown.data(), 3, 2, false, &error)) << error;
    const std::vector<unsigned char> bottomUp = Flipped(kTopDown);
    ASSERT_TRUE(WritePng(dir.File("bottom.png"), bottomUp.data(), 3, 2, true, &error)) << error;
    for (const char* file : {"top.png", "bottom.png"}) {
        SCOPED_TRACE(file);
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        ASSERT_TRUE(ReadPng(dir.File(file), 6, false, px, w, h, &error)) << error;
        EXPECT_EQ(w, 3);
        EXPECT_EQ(h, 2);
        EXPECT_EQ(px, kTopDown);
        ASSERT_TRUE(ReadPng(dir.File(file), 6, true, px, w, h, &error)) << error;
        EXPECT_EQ(px, bottomUp);
    }
}

TEST(ImageFile, PicturesThatCannotOrMayNotBeDecodedAreRefusedNamingTheFile) {
    TempDir dir;
    ASSERT_TRUE(WritePng(dir.File("small.png"), kTopDown.data(), 3, 2, false, nullptr));
    std::ofstream(dir.File("huge.png"), std::ios::binary) << PngHeader(10000, 10000);
    std::ofstream(dir.File("text.png")) << "not a picture";
    std::ofstream(dir.File("cut.png"), std::ios::binary) << PngHeader(4, 4);
    struct Case {
        const char* file;
        uint64_t budget;
        const char* why;
    } cases[] = {
        {"huge.png", 64'000'000, "10000 x 10000 pixels, more than the 64000000 a picture may have"},
        {"small.png", 5, "3 x 2 pixels, more than the 5"},
        {"text.png", 64'000'000, "is not a picture whose size can be read"},
        {"cut.png", 64'000'000, "cannot be decoded"},
        {"missing.png", 64'000'000, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<unsigned char> px;
        int w = 0, h = 0;
        std::string error;
        EXPECT_FALSE(ReadPng(dir.File(c.file), c.budget, true, px, w, h, &error));
        EXPECT_THAT(error, HasSubstr("picture '" + dir.File(c.file) + "'"));
        EXPECT_THAT(error, HasSubstr(c.why));
        EXPECT_TRUE(px.empty());
    }
}
