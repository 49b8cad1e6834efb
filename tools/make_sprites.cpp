// Draws the user interface's small pictures as 64x64 PNG files (anti-aliased shapes), the
// same pixels on every run.
//   make_sprites [OUTPUT_DIR]   (default: content/sprites)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"

namespace {

constexpr int kSize = 64;

struct Rgba {
    float r, g, b, a;
};

// Shade: for a point in -1..1 (y up), its colour (alpha 0 outside the shape).
using Shade = std::function<Rgba(float x, float y)>;

std::vector<unsigned char> Draw(const Shade& shade) {
    std::vector<unsigned char> px(kSize * kSize * 4);
    const int ss = 4;  // samples per axis per pixel
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float fx = ((x + (sx + 0.5f) / ss) / kSize) * 2 - 1;
                    float fy = 1 - ((y + (sy + 0.5f) / ss) / kSize) * 2;
                    Rgba c = shade(fx, fy);
                    acc[0] += c.r * c.a;
                    acc[1] += c.g * c.a;
                    acc[2] += c.b * c.a;
                    acc[3] += c.a;
                }
            float a = acc[3] / (ss * ss);
            unsigned char* p = &px[(static_cast<size_t>(y) * kSize + x) * 4];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<unsigned char>(a > 0 ? std::clamp(acc[i] / acc[3], 0.0f, 1.0f) * 255 : 0);
            p[3] = static_cast<unsigned char>(std::clamp(a, 0.0f, 1.0f) * 255);
        }
    return px;
}

float Len(float x, float y) {
    return std::sqrt(x * x + y * y);
}
Rgba None() {
    return {0, 0, 0, 0};
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/sprites";
    std::filesystem::create_directories(dir);
    struct Sprite {
        const char* name;
        Shade shade;
    };
    const Sprite sprites[] = {
        {"crosshair",
         [](float x, float y) {
             float r = Len(x, y);
             bool ring = r > 0.62f && r < 0.76f;
             bool cross = (std::fabs(x) < 0.06f || std::fabs(y) < 0.06f) && r > 0.25f && r < 0.95f;
             bool dot = r < 0.09f;
             return ring || cross || dot ? Rgba{1, 0.2f, 0.15f, 1} : None();
         }},
        {"coin",
         [](float x, float y) {
             float r = Len(x, y);
             if (r > 0.92f) return None();
             if (r > 0.78f) return Rgba{0.85f, 0.6f, 0.1f, 1};
             float shine = 0.15f * (x + y);
             return Rgba{1, 0.82f + shine, 0.25f, 1};
         }},
        {"gem",
         [](float x, float y) {
             float d = std::fabs(x) / 0.75f + std::fabs(y + 0.05f) / 0.9f;
             if (d > 1) return None();
             float facet = x > 0 ? 0.75f : 1.0f;
             return Rgba{0.3f * facet, 0.75f * facet, 1.0f * facet, 1};
         }},
        {"lock",
         [](float x, float y) {
             bool body = std::fabs(x) < 0.6f && y > -0.85f && y < 0.1f;
             float r = Len(x, y - 0.1f);
             bool shackle = y > 0.1f && r > 0.3f && r < 0.48f;
             bool hole = Len(x, y + 0.3f) < 0.12f;
             if (body && !hole) return Rgba{0.95f, 0.75f, 0.2f, 1};
             if (shackle) return Rgba{0.75f, 0.75f, 0.8f, 1};
             return None();
         }},
        {"check",
         [](float x, float y) {
             // Two strokes: down-right from the left, then up-right to the top.
             auto seg = [](float px, float py, float ax, float ay, float bx, float by) {
                 float vx = bx - ax, vy = by - ay;
                 float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
                 return Len(px - ax - t * vx, py - ay - t * vy);
             };
             float d = std::min(seg(x, y, -0.7f, 0.0f, -0.2f, -0.55f), seg(x, y, -0.2f, -0.55f, 0.75f, 0.6f));
             return d < 0.16f ? Rgba{0.2f, 0.8f, 0.3f, 1} : None();
         }},
        {"star",
         [](float x, float y) {
             // Inside the ten-cornered outline, by the even-odd rule.
             float px[10], py[10];
             for (int i = 0; i < 10; ++i) {
                 float a = 3.14159265f / 2 + i * 3.14159265f / 5;
                 float r = i % 2 ? 0.4f : 0.95f;
                 px[i] = r * std::cos(a);
                 py[i] = r * std::sin(a) - 0.05f;
             }
             bool in = false;
             for (int i = 0, j = 9; i < 10; j = i++)
                 if ((py[i] > y) != (py[j] > y) &&
                     x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                     in = !in;
             return in ? Rgba{1, 0.85f, 0.2f, 1} : None();
         }},
    };
    for (const Sprite& s : sprites) {
        std::string path = dir + "/" + s.name + ".png";
        std::string error;
        auto px = Draw(s.shade);
        if (!kestra::WritePng(path, px.data(), kSize, kSize, false, &error)) {
            std::fprintf(stderr, "make_sprites: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
