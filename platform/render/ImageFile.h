// PNG files through stb: writing RGBA pixels (screenshots, generated sprites).
#pragma once

#include <string>

namespace kestra {

// rgba holds w x h pixels, 4 bytes each; bottomUp when its first row is the bottom one (GL).
// False with a message naming the file when it cannot be written.
bool WritePng(const std::string& file, const unsigned char* rgba, int w, int h, bool bottomUp,
              std::string* error);

}  // namespace kestra
