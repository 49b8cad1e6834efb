// Layout groups place their active children (those with a RectTransform) automatically:
// VerticalLayoutGroup stacks them top to bottom, HorizontalLayoutGroup left to right, and
// GridLayoutGroup fills rows of fixed cells left to right, top to bottom. Each child is
// anchored at the group's top-left corner; children keep their own size unless the group
// expands them across (childForceExpandWidth / childForceExpandHeight). A ContentSizeFitter
// on the same object resizes it to hold them (a scrolling list's content).
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace kestra {

class RectTransform;
struct UiRect;

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Sets the children's anchors, pivots and positions inside `rect` (the group's own).
    virtual void Arrange(const UiRect& rect) = 0;
    // The size that holds every child, given the group's current rect.
    virtual Vec2 PreferredSize(const UiRect& rect) = 0;

  protected:
    std::vector<RectTransform*> Children() const;
    // Places a child's top-left corner at (x, y) below/right of the group's top-left, with size.
    static void Place(RectTransform& child, float x, float y, Vec2 size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;

  protected:
    void ArrangeAlong(const UiRect& rect, int axis);
    Vec2 PreferredAlong(int axis);
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    void Arrange(const UiRect& rect) override { ArrangeAlong(rect, 1); }
    Vec2 PreferredSize(const UiRect&) override { return PreferredAlong(1); }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() {
        childForceExpandWidth = false;
        childForceExpandHeight = true;
    }
    void Arrange(const UiRect& rect) override { ArrangeAlong(rect, 0); }
    Vec2 PreferredSize(const UiRect&) override { return PreferredAlong(0); }
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void Arrange(const UiRect& rect) override;
    Vec2 PreferredSize(const UiRect& rect) override;
    // Columns used for `count` children in a rect this wide.
    int Columns(int count, float width) const;
};

enum class FitMode { Unconstrained, PreferredSize };

class ContentSizeFitter : public Component {
  public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::PreferredSize;
};

// Descendants are drawn and clickable only inside this element's rectangle.
class RectMask2D : public Component {};

}  // namespace kestra
