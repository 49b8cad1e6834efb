// Draws the user interface's small pictures as 64x64 PNG files (anti-aliased shapes), the
// same pixels on every run; or the application's icon at one size.
//   make_sprites [OUTPUT_DIR]         (default: content/sprites)
//   make_sprites --icon SIZE FILE     the icon, SIZE x SIZE pixels
// Index: pixels and drawing a shade (Rgba, Draw); shape tests (Seg, InPolygon, InBox); the icon
// (Icon, WriteIcon); the sprites and the command line (main).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/ImageFile.h"

namespace {

constexpr int kSize = 64;  // the sprites' size

struct Rgba {
    float r, g, b, a;
};

// Shade: for a point in -1..1 (y up), its colour (alpha 0 outside the shape).
using Shade = std::function<Rgba(float x, float y)>;

std::vector<unsigned char> Draw(const Shade& shade, int size) {
    std::vector<unsigned char> px(static_cast<size_t>(size) * size * 4);
    const int ss = 4;  // samples per axis per pixel
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    float fx = ((x + (sx + 0.5f) / ss) / size) * 2 - 1;
                    float fy = 1 - ((y + (sy + 0.5f) / ss) / size) * 2;
                    Rgba c = shade(fx, fy);
                    acc[0] += c.r * c.a;
                    acc[1] += c.g * c.a;
                    acc[2] += c.b * c.a;
                    acc[3] += c.a;
                }
            float a = acc[3] / (ss * ss);
            unsigned char* p = &px[(static_cast<size_t>(y) * size + x) * 4];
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
// Distance from a point to the segment a-b.
float Seg(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return Len(px - ax - t * vx, py - ay - t * vy);
}
// Inside a polygon, by the even-odd rule.
bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& p) {
    bool in = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].second > y) != (p[j].second > y) &&
            x < (p[j].first - p[i].first) * (y - p[i].second) / (p[j].second - p[i].second) + p[i].first)
            in = !in;
    return in;
}
bool InBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// The icon: the rails running to the horizon under an evening sky, the aiming crosshair above.
Rgba Icon(float x, float y) {
    // A rounded square.
    float qx = std::max(std::fabs(x) - 0.66f, 0.0f), qy = std::max(std::fabs(y) - 0.66f, 0.0f);
    if (Len(qx, qy) > 0.3f) return None();
    const float horizon = -0.05f;
    // The crosshair: a red ring with four ticks and a dot, outlined in white.
    float cx = x - 0.08f, cy = y - 0.22f, r = Len(cx, cy);
    float ring = std::fabs(r - 0.43f);
    auto tick = [&](float half, float from, float to) {
        return (std::fabs(cx) < half || std::fabs(cy) < half) && r > from && r < to;
    };
    if (ring < 0.055f || tick(0.045f, 0.22f, 0.64f) || r < 0.07f) return Rgba{0.95f, 0.18f, 0.12f, 1};
    if (ring < 0.09f || tick(0.08f, 0.19f, 0.67f) || r < 0.11f) return Rgba{1, 1, 1, 1};
    if (y > horizon) {
        float t = (y - horizon) / 1.0f;  // sky: orange at the horizon to deep blue at the top
        return Rgba{0.95f - 0.85f * t, 0.55f - 0.35f * t, 0.3f + 0.2f * t, 1};
    }
    // Two rails and their sleepers, converging on the horizon.
    float left = Seg(x, y, -0.72f, -0.96f, -0.04f, horizon);
    float right = Seg(x, y, 0.72f, -0.96f, 0.04f, horizon);
    float depth = (horizon - y) / 0.9f;  // 0 at the horizon, 1 at the bottom
    if (std::min(left, right) < 0.015f + 0.035f * depth) return Rgba{0.85f, 0.85f, 0.9f, 1};
    float halfWidth = 0.04f + 0.68f * depth;
    float phase = std::fmod(std::sqrt(std::max(depth, 0.0f)) * 6.0f, 1.0f);
    if (std::fabs(x) < halfWidth && phase < 0.3f) return Rgba{0.45f, 0.3f, 0.18f, 1};
    return Rgba{0.12f + 0.1f * depth, 0.32f + 0.12f * depth, 0.2f, 1};
}

int WriteIcon(const std::string& sizeText, const std::string& path) {
    char* end = nullptr;
    long size = std::strtol(sizeText.c_str(), &end, 10);
    if (!end || *end != '\0' || size < 16 || size > 1024) {
        std::fprintf(stderr, "make_sprites: the icon size is 16 to 1024 pixels, not '%s'\n",
                     sizeText.c_str());
        return 2;
    }
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::string error;
    auto px = Draw(Icon, static_cast<int>(size));
    if (!kestra::WritePng(path, px.data(), static_cast<int>(size), static_cast<int>(size), false, &error)) {
        std::fprintf(stderr, "make_sprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--icon") {
        if (argc != 4) {
            std::fprintf(stderr, "usage: make_sprites --icon SIZE FILE\n");
            return 2;
        }
        return WriteIcon(argv[2], argv[3]);
    }
    std::string dir = argc > 1 ? argv[1] : "content/sprites";
    std::filesystem::create_directories(dir);
    struct Sprite {
        const char* name;
        Shade shade;
    };
    const Sprite sprites[] = {
        {"crosshair",
         [](float x, float y) {
             // White strokes with a dark rim read on a bright sky and on dark walls alike, and a
             // red centre dot marks where the shot goes.
             float r = Len(x, y);
             auto stroke = [&](float grow) {
                 bool ring = r > 0.6f - grow && r < 0.74f + grow;
                 bool cross = (std::fabs(x) < 0.05f + grow || std::fabs(y) < 0.05f + grow) &&
                              r > 0.3f - grow && r < 0.96f + grow;
                 return ring || cross;
             };
             if (r < 0.1f) return Rgba{1, 0.15f, 0.1f, 1};
             if (r < 0.16f) return Rgba{0.1f, 0.1f, 0.1f, 0.85f};
             if (stroke(0)) return Rgba{1, 1, 1, 1};
             if (stroke(0.05f)) return Rgba{0.08f, 0.08f, 0.1f, 0.85f};
             return None();
         }},
        {"bullets",
         [](float x, float y) {
             // Three cartridges side by side: brass cases under copper tips.
             for (float cx : {-0.5f, 0.0f, 0.5f}) {
                 float dx = x - cx;
                 if (std::fabs(dx) < 0.17f && y > -0.85f && y < 0.25f) {
                     if (y < -0.72f) return Rgba{0.7f, 0.5f, 0.15f, 1};
                     return Rgba{0.95f, 0.75f, 0.25f + 0.3f * (dx > 0.05f), 1};
                 }
                 if (y >= 0.25f && Len(dx / 0.17f, (y - 0.25f) / 0.6f) < 1) return Rgba{0.8f, 0.42f, 0.2f, 1};
             }
             return None();
         }},
        {"rifle",
         [](float x, float y) {
             // A side view, muzzle to the right, tilted up a little.
             float c = std::cos(0.35f), s = std::sin(0.35f);
             float u = x * c + y * s, v = -x * s + y * c;
             if (InBox(u, v, 0.3f, 0.02f, 0.98f, 0.1f)) return Rgba{0.2f, 0.21f, 0.24f, 1};      // barrel
             if (InBox(u, v, -0.35f, -0.08f, 0.35f, 0.14f)) return Rgba{0.26f, 0.27f, 0.3f, 1};  // receiver
             if (InBox(u, v, -0.2f, 0.14f, 0.15f, 0.26f)) return Rgba{0.15f, 0.15f, 0.17f, 1};   // scope
             if (InBox(u, v, 0.0f, -0.42f, 0.14f, -0.08f)) return Rgba{0.2f, 0.21f, 0.24f, 1};   // magazine
             if (InPolygon(u, v, {{-0.35f, 0.12f}, {-0.95f, 0.02f}, {-0.95f, -0.28f}, {-0.35f, -0.08f}}))
                 return Rgba{0.62f, 0.38f, 0.18f, 1};  // stock
             if (InPolygon(u, v, {{-0.3f, -0.08f}, {-0.16f, -0.08f}, {-0.24f, -0.36f}, {-0.38f, -0.36f}}))
                 return Rgba{0.15f, 0.15f, 0.17f, 1};  // grip
             return None();
         }},
        {"armor",
         [](float x, float y) {
             // A shield: straight top, sides curving to a point, a light rim and a bar across.
             auto inside = [](float px, float py, float k) {
                 if (py > 0.8f * k) return false;
                 if (py > -0.1f) return std::fabs(px) < 0.75f * k;
                 float t = (py + 0.1f) / (-0.85f * k - 0.1f);  // 0 at the shoulder, 1 at the point
                 return t < 1 && std::fabs(px) < 0.75f * k * std::sqrt(std::max(0.0f, 1 - t * t));
             };
             if (!inside(x, y, 1)) return None();
             if (!inside(x, y, 0.82f)) return Rgba{0.85f, 0.88f, 0.92f, 1};
             if (std::fabs(x) < 0.09f || std::fabs(y - 0.2f) < 0.09f) return Rgba{0.95f, 0.8f, 0.25f, 1};
             return Rgba{0.22f + 0.08f * (x < 0), 0.45f + 0.1f * (x < 0), 0.8f, 1};
         }},
        {"nitro",
         [](float x, float y) {
             // A red canister with a lightning bolt.
             bool bolt = InPolygon(x, y,
                                   {{0.1f, 0.6f},
                                    {-0.3f, -0.05f},
                                    {-0.02f, -0.05f},
                                    {-0.15f, -0.65f},
                                    {0.3f, 0.08f},
                                    {0.02f, 0.08f}});
             bool body = InBox(x, y, -0.5f, -0.85f, 0.5f, 0.65f) &&
                         !(std::fabs(x) > 0.38f && std::fabs(y) > 0.55f &&
                           Len(std::fabs(x) - 0.38f, std::fabs(y) - 0.55f) > 0.12f);
             bool cap = InBox(x, y, -0.2f, 0.65f, 0.2f, 0.9f);
             if (bolt && body) return Rgba{1, 0.88f, 0.2f, 1};
             if (body) return Rgba{0.82f - 0.15f * (x > 0.2f), 0.18f, 0.15f, 1};
             if (cap) return Rgba{0.55f, 0.57f, 0.6f, 1};
             return None();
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
        {"shot",
         [](float x, float y) {
             // A bullet's mark: a dark hole in a red splash with eight spikes.
             float r = Len(x, y);
             float a = std::atan2(y, x);
             float edge = 0.55f + 0.3f * std::pow(std::fabs(std::cos(4 * a)), 8.0f);
             if (r < 0.2f) return Rgba{0.15f, 0.05f, 0.05f, 1};
             if (r < edge) return Rgba{0.9f - 0.3f * r, 0.15f, 0.12f, 1};
             return None();
         }},
        {"clock",
         [](float x, float y) {
             // A stopwatch: a white face in a grey rim, a crown on top and hands at a quarter to.
             float r = Len(x, y + 0.08f);
             bool crown = std::fabs(x) < 0.12f && y > 0.72f && y < 0.92f;
             bool rim = r > 0.68f && r < 0.8f;
             float hands = std::min(Seg(x, y, 0, -0.08f, 0, 0.45f), Seg(x, y, 0, -0.08f, -0.35f, -0.08f));
             if (crown || rim) return Rgba{0.7f, 0.72f, 0.78f, 1};
             if (r <= 0.68f)
                 return hands < 0.06f ? Rgba{0.85f, 0.2f, 0.15f, 1} : Rgba{0.97f, 0.97f, 0.95f, 1};
             return None();
         }},
        {"check",
         [](float x, float y) {
             // Two strokes: down-right from the left, then up-right to the top.
             float d = std::min(Seg(x, y, -0.7f, 0.0f, -0.2f, -0.55f), Seg(x, y, -0.2f, -0.55f, 0.75f, 0.6f));
             return d < 0.16f ? Rgba{0.2f, 0.8f, 0.3f, 1} : None();
         }},
        {"star",
         [](float x, float y) {
             // Inside the ten-cornered outline, by the even-odd rule.
             std::vector<std::pair<float, float>> p;
             for (int i = 0; i < 10; ++i) {
                 float a = 3.14159265f / 2 + i * 3.14159265f / 5;
                 float r = i % 2 ? 0.4f : 0.95f;
                 p.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
             }
             return InPolygon(x, y, p) ? Rgba{1, 0.85f, 0.2f, 1} : None();
         }},
    };
    for (const Sprite& s : sprites) {
        std::string path = dir + "/" + s.name + ".png";
        std::string error;
        auto px = Draw(s.shade, kSize);
        if (!kestra::WritePng(path, px.data(), kSize, kSize, false, &error)) {
            std::fprintf(stderr, "make_sprites: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
