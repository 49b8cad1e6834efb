/*
 * Writes and reads 4-byte-per-pixel pictures through stb, turning rows over for callers that keep
 * the bottom row first. Reading goes through gates of rising cost: the file's size, then its
 * header, then the full decode. Each failure returns at once with a message, and rgba is replaced
 * only after the decode has succeeded.
 */
#include "platform/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/core/ReadLimits.h"

namespace kestra {

namespace {

// A picture's file is read whole before its header is looked at; larger ones are refused.
constexpr uintmax_t kMaxImageFileBytes = 256ull << 20;

// Swaps rows in place from the outside in. With h = 5, rows 0 and 4 then 1 and 3 change places,
// and the middle row stays.
void FlipRows(unsigned char* rgba, int w, int h) {
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h / 2; ++y)
        std::swap_ranges(rgba + static_cast<size_t>(y) * row, rgba + static_cast<size_t>(y + 1) * row,
                         rgba + static_cast<size_t>(h - 1 - y) * row);
}

}  // namespace

bool WritePng(const std::string& file, const unsigned char* rgba, int w, int h, bool bottomUp,
              std::string* error) {
    std::vector<unsigned char> rows;
    const unsigned char* data = rgba;
    if (bottomUp) {
        // The caller's pixels are const, so the flip works on a copy, which must outlive the write
        // below.
        rows.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
        FlipRows(rows.data(), w, h);
        data = rows.data();
    }
    if (!stbi_write_png(file.c_str(), w, h, 4, data, w * 4)) {
        if (error) *error = "cannot write the PNG file " + file;
        return false;
    }
    return true;
}

bool ReadPng(const std::string& file, uint64_t maxPixels, bool bottomUp, std::vector<unsigned char>& rgba,
             int& w, int& h, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "picture '" + file + "': " + why;
        return false;
    };
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot be read (" + ec.message() + ")");
    if (size > kMaxImageFileBytes)
        return fail("is " + std::to_string(size) + " bytes, more than a picture may be");
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) return fail("cannot be read");
    // stb takes the length as an int, so the cast below relies on this check.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("is too large to read");
    const int length = static_cast<int>(bytes.size());
    int channels = 0;
    // Failures before this point leave w and h as the caller had them.
    w = h = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels) || w <= 0 || h <= 0)
        return fail(std::string("is not a picture whose size can be read (") +
                    (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + ")");
    // A small file can state a huge size: 20000 x 20000 pixels would decode to 1.6 GB.
    if (!FitsIn(static_cast<uint64_t>(w), static_cast<uint64_t>(h), maxPixels))
        return fail("is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than the " +
                    std::to_string(maxPixels) + " a picture may have");
    // Asking for 4 channels gives RGBA whatever the file holds; channels only receives the file's
    // own count. The deleter frees stb's buffer on every return.
    std::unique_ptr<unsigned char, void (*)(void*)> px(
        stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4), stbi_image_free);
    if (!px)
        return fail(std::string("cannot be decoded (") +
                    (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    rgba.assign(px.get(), px.get() + static_cast<size_t>(w) * h * 4);
    if (bottomUp) FlipRows(rgba.data(), w, h);
    return true;
}

}  // namespace kestra
