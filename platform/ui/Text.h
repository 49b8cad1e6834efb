// A text label: DejaVu Sans at fontSize canvas units, coloured, aligned inside the element's
// rectangle, wrapped at its width (unless horizontalOverflow is Overflow) and split at "\n".
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace kestra {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
  public:
    Text() {
        color = Color(0.196f, 0.196f, 0.196f, 1);
        raycastTarget = false;  // labels let presses through to what holds them
    }
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
    // An outline drawn around every glyph, outlineWidth canvas units wide (an eighth of the font
    // size at most, two pixels at least: wider ones are drawn that wide, with a warning), for
    // text over the world; none while its colour is fully transparent.
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 2;

    void SetText(const std::string& t) { text = t; }
};

}  // namespace kestra
