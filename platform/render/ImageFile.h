// PNG files through stb: writing RGBA pixels (screenshots, generated sprites) and reading them
// back (sprites), within a budget of pixels checked from the file's header before decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestra {

// rgba holds w x h pixels, 4 bytes each; bottomUp when its first row is the bottom one (GL).
// False with a message naming the file when it cannot be written.
bool WritePng(const std::string& file, const unsigned char* rgba, int w, int h, bool bottomUp,
              std::string* error);

// Reads a picture (PNG, or any format stb reads) into rgba as w x h pixels of 4 bytes, the
// bottom row first when bottomUp (GL). A file that is missing, is not a picture or states more
// than maxPixels pixels is not decoded: false, with a message naming the file and what is wrong.
bool ReadPng(const std::string& file, uint64_t maxPixels, bool bottomUp, std::vector<unsigned char>& rgba,
             int& w, int& h, std::string* error);

}  // namespace kestra
