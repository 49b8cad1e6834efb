/*
 * Turns a label's text into positioned glyph quads in the element's own units. The text is first
 * decoded and broken into lines using the atlas's advances, then the block is aligned in the
 * rectangle and a pen walks each line placing quads. Both passes use the same scale `k`, so the
 * measured widths agree with the drawn ones.
 */
#include "platform/render/TextLayout.h"

#include <cmath>

namespace kestra {

TextLayoutResult LayoutText(const Text& text, const UiRect& rect, float ppu) {
    TextLayoutResult out;
    // Empty text or a size of zero or less gives a result with no atlas and no lines, so callers
    // must expect a null atlas.
    if (text.text.empty() || text.fontSize <= 0) return out;
    if (ppu <= 0) ppu = 1;
    FontAtlas* atlas = FontAtlas::Get(text.fontStyle, static_cast<int>(std::lround(text.fontSize * ppu)));
    if (!atlas) return out;
    out.atlas = atlas;
    // The ppu cancels out, leaving fontSize / pixelSize: size 20 on a 30-pixel atlas gives about
    // 0.667. Dividing by the atlas's real size keeps the text at its size even if the atlas is not
    // the one asked for.
    const float k = 1.0f / ppu * (text.fontSize * ppu / atlas->pixelSize());  // atlas pixels to units
    out.unitsPerPixel = k;
    const float maxWidth = rect.width;
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth > 0;

    // Break into lines of code points.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<uint32_t> cps = DecodeUtf8(text.text);
    float width = 0;
    // Index of the last space within the current line; SIZE_MAX means there is none to break at.
    size_t lastSpace = SIZE_MAX;
    for (uint32_t cp : cps) {
        auto& line = lines.back();
        if (cp == '\n') {
            lines.emplace_back();
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = atlas->Advance(cp) * k;
        // Spaces may run past the edge without causing a break, and a line's first character is
        // always accepted, so a very narrow rectangle cannot loop on empty lines.
        if (wrap && width + adv > maxWidth && !line.empty() && cp != ' ') {
            if (lastSpace != SIZE_MAX) {
                // Move the last word to a new line.
                std::vector<uint32_t> word(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
                // Drops the space as well: "ab c" with the space at 2 becomes "ab", and "c" starts
                // the next line.
                line.resize(lastSpace);
                lines.push_back(word);
            } else {
                // A single word wider than the line is split before this character.
                lines.emplace_back();
            }
            width = 0;
            for (uint32_t c : lines.back()) width += atlas->Advance(c) * k;
            lastSpace = SIZE_MAX;
        }
        // Adding a line may move the vector's elements and leave `line` dangling, so the last line
        // is fetched again.
        auto& cur = lines.back();
        if (cp == ' ') lastSpace = cur.size();
        cur.push_back(cp);
        width += adv;
    }
    out.lines = static_cast<int>(lines.size());

    const float lineHeight = atlas->lineHeight() * k * text.lineSpacing;
    const float blockHeight = lineHeight * lines.size();
    int a = static_cast<int>(text.alignment);
    // Columns come from the remainder and rows from integer division: the value 5 gives hAlign 1
    // and vAlign 0.5.
    float hAlign = (a % 3) * 0.5f, vAlign = (a / 3) * 0.5f;  // 0 left/top, 1 right/bottom
    // y grows upwards, so the block starts at yMax and moves down by its share of the free height:
    // 100 high with a 40 block in the middle starts 30 below the top.
    float top = rect.yMax() - (rect.height - blockHeight) * vAlign;
    for (size_t i = 0; i < lines.size(); ++i) {
        float lineWidth = 0;
        for (uint32_t cp : lines[i]) lineWidth += atlas->Advance(cp) * k;
        float pen = rect.x + (rect.width - lineWidth) * hAlign;
        float baseline = top - i * lineHeight - atlas->ascent() * k;
        for (uint32_t cp : lines[i]) {
            GlyphQuad q;
            if (atlas->Quad(cp, q))
                out.glyphs.push_back({pen + q.x0 * k, baseline + q.y0 * k, pen + q.x1 * k,
                                      baseline + q.y1 * k, q.u0, q.v0, q.u1, q.v1});
            pen += atlas->Advance(cp) * k;
        }
    }
    return out;
}

}  // namespace kestra
