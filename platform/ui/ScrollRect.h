// A scrolling list: dragging inside it (or the mouse wheel over it) moves `content` within
// `viewport` (none: this element), clamped so that the content never leaves the viewport
// uncovered, with inertia after a drag. What lies outside the viewport is neither drawn nor
// clickable. A press that moves less than the drag threshold still clicks the item under it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace kestra {

class RectTransform;

class ScrollRect : public Component {
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 40;     // canvas units per wheel step

    RectTransform* viewRect() const;
    // 0..1 along each axis: 0 = left / bottom end shown, 1 = right / top end shown.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    // Event system: a drag moved the pointer by delta canvas units.
    void OnBeginDrag();
    void OnDrag(Vec2 delta);
    void OnEndDrag();
    void OnScroll(Vec2 wheel);

    void LateUpdate() override;

  private:
    void Clamp();
    bool dragging_ = false;
    Vec2 velocity_{};
    Vec2 dragMoved_{};
};

}  // namespace kestra
