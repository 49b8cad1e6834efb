// The root of a user-interface tree, drawn over the 3D view. Its children are laid out in a
// reference resolution (1280x720 by default) scaled to the screen. Expand (the default) takes the
// smaller of the width and height ratios, so the whole reference area fits on any screen shape
// and the canvas grows in the other direction; MatchWidthOrHeight blends the two ratios by
// matchWidthOrHeight (0: width, 1: height), logarithmically.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

enum class ScreenMatchMode { Expand, MatchWidthOrHeight };

class Canvas : public Component {
  public:
    int sortingOrder = 0;  // higher canvases draw on top and take clicks first
    Vec2 referenceResolution{1280, 720};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
    float matchWidthOrHeight = 0.5f;

    // Canvas units to screen pixels for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;

    Canvas();
    ~Canvas() override;
    void Awake() override;

    // Every canvas that exists, of any engine, in creation order (destroyed ones stay until they
    // are freed at the end of the frame): the layout finds its roots here instead of searching
    // the whole scene each frame.
    static const std::vector<Canvas*>& All();
};

}  // namespace kestra
