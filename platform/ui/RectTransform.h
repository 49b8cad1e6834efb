// The layout rectangle of a user-interface element inside its parent's rectangle.
//
// anchorMin / anchorMax are fractions of the parent's width and height measured from its
// bottom-left corner; pivot is a fraction of the element's own size; anchoredPosition is the
// pivot's offset from the anchor reference point (the anchor rectangle sampled at the pivot);
// sizeDelta is the element's size minus the anchor rectangle's size. All in canvas units (the
// 1280x720 reference, scaled to the window by the canvas).
//
// The layout writes the object's Transform every frame so that its world position is the
// pivot in screen pixels (origin bottom-left). Code that moves the Transform directly (an
// aiming cursor) moves the element: the change is folded back into anchoredPosition.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

// An axis-aligned rectangle: x, y of the bottom-left corner, width and height.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // The element's rectangle relative to its own pivot, in canvas units (set by the layout).
    const UiRect& rect() const { return rect_; }
    // Sets the size along an axis, keeping the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(int axis, float size);
    // The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // The screen-pixel bounds of the corners.
    UiRect ScreenRect() const;

    // Layout (UiLayout): places the element inside the parent's rect (relative to the parent's
    // pivot) and writes the Transform.
    void ApplyLayout(const UiRect& parentRect);
    // How far anchoredPosition moved since the last layout (not yet in rect or corners).
    Vec2 pendingShift() const { return anchoredPosition - laidOut_; }

  private:
    UiRect rect_{-50, -50, 100, 100};
    Vec3 written_{};  // the local position the layout wrote last
    Vec2 laidOut_{};  // anchoredPosition at the last layout
    bool placed_ = false;
};

}  // namespace kestra
