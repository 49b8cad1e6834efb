// Glyph atlases of DejaVu Sans (from the system's fonts): one per style and pixel size,
// rasterised once with stb_truetype, then text is drawn as textured quads from it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace kestra {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y up, relative to the pen on the baseline
    float u0, v0, u1, v1;
};

class FontAtlas {
  public:
    // The atlas for the style at this pixel size; nullptr (logged once) when the font file is missing.
    static FontAtlas* Get(FontStyle style, int pixelSize);

    int pixelSize() const { return size_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }
    float Advance(uint32_t codepoint) const;
    // The glyph's quad with the pen at (0, 0); false for a blank (space) or unknown glyph.
    bool Quad(uint32_t codepoint, GlyphQuad& out) const;

    // Coverage, one byte a pixel, width x height, rows from the top; drawn as white with this
    // alpha. Rasterised again when asked for after a release.
    const std::vector<uint8_t>& coverage();
    // The outline channel, one byte a pixel laid out as the coverage: the distance from each
    // pixel's centre to the glyph's edge (from its coverage), outlineReach() pixels at most, as
    // (reach - distance) / (reach + 1), so that 255 is a pixel inside the glyph and 0 one the
    // reach or more away. Every glyph has room for the widest outline around it, its neighbours
    // further away than that. Worked out from the coverage when first asked for.
    const std::vector<uint8_t>& outline();
    // How much of the pixel at (x, y) (rows from the top) an outline `width` pixels wide around
    // the glyphs covers, with the glyph's own coverage under it; as the text shader reads it.
    float OutlineCoverage(int x, int y, float width);
    // The widest outline the atlas holds, in its pixels (an eighth of the size, two at least),
    // and the distance the outline channel reaches (one pixel more, for the outline's soft edge).
    float maxOutline() const { return maxOutline_; }
    int outlineReach() const { return reach_; }

    // Lets go of the pixels, both channels (a renderer does once it has them on the GPU); the
    // metrics stay.
    void ReleaseCoverage();
    bool holdsCoverage() const { return !coverage_.empty(); }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    bool Build(const std::vector<unsigned char>& ttf, int pixelSize);
    FontStyle style_ = FontStyle::Normal;
    struct Packed;
    std::shared_ptr<Packed> packed_;
    int size_ = 0;
    float ascent_ = 0, lineHeight_ = 0;
    int width_ = 0, height_ = 0;
    float maxOutline_ = 0;
    int reach_ = 0;
    std::vector<uint8_t> coverage_, outline_;
};

// UTF-8 to code points; invalid bytes read as '?'.
std::vector<uint32_t> DecodeUtf8(const std::string& s);

}  // namespace kestra
