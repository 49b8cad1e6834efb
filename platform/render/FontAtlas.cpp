#include "platform/render/FontAtlas.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/core/Log.h"

namespace kestra {

namespace {
// Printable ASCII and Latin-1, plus a few signs game texts use.
constexpr int kRanges[][2] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}};

const char* FontFile(FontStyle style) {
    return style == FontStyle::Bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

const std::vector<unsigned char>* FontBytes(FontStyle style) {
    static std::map<FontStyle, std::vector<unsigned char>> files;
    auto it = files.find(style);
    if (it == files.end()) {
        std::ifstream in(FontFile(style), std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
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
    // Room for about 200 glyphs of this size.
    int side = 128;
    while (side * side < px * px * 200 && side < 4096) side *= 2;
    packed_ = std::make_shared<Packed>();
    std::vector<unsigned char> alpha;
    for (int attempt = 0; attempt < 3; ++attempt, side *= 2) {
        alpha.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, alpha.data(), side, side, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        bool ok = true;
        for (size_t r = 0; r < std::size(kRanges) && ok; ++r) {
            packed_->chars[r].assign(kRanges[r][1], {});
            ok = stbtt_PackFontRange(&pc, ttf.data(), 0, static_cast<float>(px), kRanges[r][0], kRanges[r][1],
                                     packed_->chars[r].data()) != 0;
        }
        stbtt_PackEnd(&pc);
        if (!ok) continue;
        width_ = height_ = side;
        rgba_.resize(alpha.size() * 4);
        for (size_t i = 0; i < alpha.size(); ++i) {
            rgba_[4 * i] = rgba_[4 * i + 1] = rgba_[4 * i + 2] = 255;
            rgba_[4 * i + 3] = alpha[i];
        }
        return true;
    }
    return false;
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
