#include "platform/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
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
        if (!stbtt_PackBegin(&pc, coverage_.data(), w, h, 0, 1, nullptr)) return false;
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

void FontAtlas::ReleaseCoverage() {
    coverage_.clear();
    coverage_.shrink_to_fit();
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
