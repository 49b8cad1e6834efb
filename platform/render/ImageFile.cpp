#include "platform/render/ImageFile.h"

#include <stb/stb_image_write.h>

#include <vector>

namespace kestra {

bool WritePng(const std::string& file, const unsigned char* rgba, int w, int h, bool bottomUp,
              std::string* error) {
    std::vector<unsigned char> rows;
    const unsigned char* data = rgba;
    if (bottomUp) {
        rows.resize(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            std::copy(rgba + static_cast<size_t>(h - 1 - y) * w * 4,
                      rgba + static_cast<size_t>(h - y) * w * 4,
                      rows.begin() + static_cast<long>(static_cast<size_t>(y) * w * 4));
        data = rows.data();
    }
    if (!stbi_write_png(file.c_str(), w, h, 4, data, w * 4)) {
        if (error) *error = "cannot write the PNG file " + file;
        return false;
    }
    return true;
}

}  // namespace kestra
