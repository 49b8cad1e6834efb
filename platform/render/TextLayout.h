// Places a label's glyphs inside its rectangle: lines split at "\n" and wrapped at word
// boundaries to the width, aligned by the label's alignment. Units are the element's own
// (canvas units); pixelsPerUnit picks the atlas so that glyphs are drawn at screen resolution.
#pragma once

#include <vector>

#include "platform/render/FontAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestra {

// A glyph quad in the element's local units.
struct PlacedGlyph {
    float x0, y0, x1, y1, u0, v0, u1, v1;
};

struct TextLayoutResult {
    FontAtlas* atlas = nullptr;
    std::vector<PlacedGlyph> glyphs;
    float unitsPerPixel = 1;  // the element's units an atlas pixel spans
    int lines = 0;
};

TextLayoutResult LayoutText(const Text& text, const UiRect& rect, float pixelsPerUnit);

}  // namespace kestra
