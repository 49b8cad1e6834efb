#include "platform/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"

namespace kestra {

namespace {
// Printable ASCII and Latin-1, plus a few signs game texts use.
constexpr int kRanges[][2] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}, {0x2605, 2}};

const char* FontFile(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const std::vector<unsigned char>* FontBytes(FontStyle style) {
    static std::map<FontStyle, std::vector<unsigned char>> files;
    auto it = files.find(style);
    if (it == files.end()) {
        std::vector<unsigned char> bytes;
        std::ifstream in(FontFile(style), std::ios::binary | std::ios::ate);
        if (in) {
            bytes.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
            in.seekg(0);
            if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
                bytes.clear();
        }
        if (bytes.empty())
            Log::Error(std::string("text: font file ") + FontFile(style) + " is missing; no text is drawn");
        it = files.emplace(style, std::move(bytes)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
}
}  // namespace

struct FontAtlas::Packed {
    std::vector<stbtt_packedchar> chars[std::size(kRanges)];
};

FontAtlas* FontAtlas::Get(FontStyle style, int pixelSize) {
    static std::map<std::pair<FontStyle, int>, std::unique_ptr<FontAtlas>> atlases;
    pixelSize = std::clamp(pixelSize, 4, 160);
    auto key = std::make_pair(style, pixelSize);
    auto it = atlases.find(key);
    if (it != atlases.end()) return it->second.get();
    const auto* bytes = FontBytes(style);
    std::unique_ptr<FontAtlas> atlas;
    if (bytes) {
        atlas = std::make_unique<FontAtlas>();
        atlas->style_ = style;
        if (!atlas->Build(*bytes, pixelSize)) atlas.reset();
    }
    return atlases.emplace(key, std::move(atlas)).first->second.get();
}

bool FontAtlas::Build(const std::vector<unsigned char>& ttf, int px) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) return false;
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(px));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    size_ = px;
    maxOutline_ = std::max(2.0f, px / 8.0f);
    reach_ = static_cast<int>(std::ceil(maxOutline_)) + 1;
    // Glyphs lie this far from each other and from the atlas's edges: an outline's pixels (up
    // to the reach from its glyph) then never hold a distance to another glyph within the reach.
    const int padding = 2 * reach_ + 1;
    ascent_ = asc * scale;
    lineHeight_ = (asc - desc + gap) * scale;
    packed_ = std::make_shared<Packed>();
    stbtt_pack_range ranges[std::size(kRanges)];
    size_t glyphs = 0;
    for (size_t r = 0; r < std::size(kRanges); ++r) {
        packed_->chars[r].assign(kRanges[r][1], {});
        ranges[r] = {};
        ranges[r].font_size = static_cast<float>(px);
        ranges[r].first_unicode_codepoint_in_range = kRanges[r][0];
        ranges[r].num_chars = kRanges[r][1];
        ranges[r].chardata_for_range = packed_->chars[r].data();
        glyphs += static_cast<size_t>(kRanges[r][1]);
    }
    // The glyphs' boxes are measured once, then packed into the smallest atlas that holds them
    // all (twice as wide as high, or square), and only that one is rasterised.
    std::vector<stbrp_rect> rects(glyphs);
    for (int w = 64, h = 64; w <= 4096; w == h ? w *= 2 : h *= 2) {
        coverage_.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage_.data(), w, h, 0, padding, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        int n = stbtt_PackFontRangesGatherRects(&pc, &info, ranges, static_cast<int>(std::size(kRanges)),
                                                rects.data());
        stbtt_PackFontRangesPackRects(&pc, rects.data(), n);
        bool fits =
            std::all_of(rects.begin(), rects.begin() + n, [](const stbrp_rect& r) { return r.was_packed; });
        bool ok = fits && stbtt_PackFontRangesRenderIntoRects(
                              &pc, &info, ranges, static_cast<int>(std::size(kRanges)), rects.data());
        stbtt_PackEnd(&pc);
        if (!fits) continue;
        if (!ok) break;
        width_ = w;
        height_ = h;
        return true;
    }
    coverage_.clear();
    return false;
}

const std::vector<uint8_t>& FontAtlas::coverage() {
    // The same font and size pack the same way, so the metrics already handed out still hold.
    if (coverage_.empty() && width_ > 0) {
        const auto* bytes = FontBytes(style_);
        if (bytes) Build(*bytes, size_);
    }
    return coverage_;
}

const std::vector<uint8_t>& FontAtlas::outline() {
    if (!outline_.empty()) return outline_;
    const std::vector<uint8_t>& cov = coverage();
    if (cov.empty()) return outline_;
    // The distance from each pixel's centre to the edge: half a pixel less its coverage where
    // the glyph covers it (a straight edge through the pixel), then carried outwards in two
    // sweeps over the neighbours within two pixels (a chamfer of exact steps: off by 2 % at most).
    const int w = width_, h = height_;
    const float far = static_cast<float>(reach_) + 2;
    std::vector<float> d(cov.size(), far);
    for (size_t i = 0; i < cov.size(); ++i)
        if (cov[i] > 0) d[i] = 0.5f - cov[i] / 255.0f;
    // The neighbours already swept past, going along rows top to bottom (the second sweep
    // mirrors them), as offsets in the pixels; the two pixels along the edges are left out (the
    // padding keeps glyphs further in).
    const float r2 = std::sqrt(2.0f), r5 = std::sqrt(5.0f);
    const std::ptrdiff_t row = w;
    const std::ptrdiff_t offsets[8] = {-1,       -row - 1, -row,         -row + 1,
                                       -row - 2, -row + 2, -2 * row - 1, -2 * row + 1};
    const float lengths[8] = {1, r2, 1, r2, r5, r5, r5, r5};
    auto sweep = [&](std::ptrdiff_t sign) {
        for (int yy = 2; yy < h - 2; ++yy) {
            const int y = sign > 0 ? yy : h - 1 - yy;
            float* p = d.data() + static_cast<std::ptrdiff_t>(y) * row + (sign > 0 ? 2 : w - 3);
            for (int x = 2; x < w - 2; ++x, p += sign) {
                float v = *p;
                for (int k = 0; k < 8; ++k) v = std::min(v, p[offsets[k] * sign] + lengths[k]);
                *p = v;
            }
        }
    };
    sweep(1);
    sweep(-1);
    outline_.resize(cov.size());
    const float reach = static_cast<float>(reach_);
    for (size_t i = 0; i < d.size(); ++i)
        outline_[i] = static_cast<uint8_t>(std::clamp((reach - d[i]) / (reach + 1), 0.0f, 1.0f) * 255 + 0.5f);
    return outline_;
}

float FontAtlas::OutlineCoverage(int x, int y, float width) {
    const std::vector<uint8_t>& o = outline();
    if (o.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const size_t i = static_cast<size_t>(y) * width_ + x;
    // The text shader's sum: the distance read back, the outline's edge half a pixel soft.
    const float reach = static_cast<float>(reach_);
    const float distance = reach - o[i] / 255.0f * (reach + 1);
    const float ring = std::clamp(std::min(width, maxOutline_) - distance + 0.5f, 0.0f, 1.0f);
    return std::max(ring, coverage_[i] / 255.0f);
}

void FontAtlas::ReleaseCoverage() {
    coverage_.clear();
    coverage_.shrink_to_fit();
    outline_.clear();
    outline_.shrink_to_fit();
}

namespace {
const stbtt_packedchar* Find(const std::vector<stbtt_packedchar>* chars, uint32_t cp) {
    for (size_t r = 0; r < std::size(kRanges); ++r) {
        auto first = static_cast<uint32_t>(kRanges[r][0]);
        if (cp >= first && cp < first + static_cast<uint32_t>(kRanges[r][1])) return &chars[r][cp - first];
    }
    return nullptr;
}
}  // namespace

float FontAtlas::Advance(uint32_t cp) const {
    const stbtt_packedchar* c = Find(packed_->chars, cp);
    if (!c) c = Find(packed_->chars, '?');
    return c ? c->xadvance : 0;
}

bool FontAtlas::Quad(uint32_t cp, GlyphQuad& q) const {
    const stbtt_packedchar* c = Find(packed_->chars, cp);
    if (!c) c = Find(packed_->chars, '?');
    if (!c || c->x1 <= c->x0) return false;
    // stb measures y downwards from the baseline; ours goes up.
    q = {c->xoff,
         -c->yoff2,
         c->xoff2,
         -c->yoff,
         static_cast<float>(c->x0) / width_,
         static_cast<float>(c->y1) / height_,
         static_cast<float>(c->x1) / width_,
         static_cast<float>(c->y0) / height_};
    return true;
}

std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back('?');
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(ok ? cp : '?');
        i += ok ? len : 1;
    }
    return out;
}

}  // namespace kestra
