/*
 * Scrolls by changing the content's anchoredPosition. Drags and wheel steps move it at once, and
 * releasing a drag turns its last step into a velocity that LateUpdate applies and decays. Clamp
 * follows these moves to keep the viewport covered. Measurements combine the last layout with the
 * shift still pending, so several moves in one frame add up.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/TimeState.h"
#include "platform/ui/RectTransform.h"

namespace kestra {

// Can return null when neither a viewport nor an own RectTransform exists, so callers check.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

// The content's rectangle and the viewport's, both in the viewport's local units. Content is a
// child (or grandchild) of the viewport; positions compare through the screen.
namespace {
struct Span {
    float contentMin, contentMax, viewMin, viewMax;
};
Span SpanOf(const RectTransform& content, const RectTransform& view, int axis) {
    UiRect c = content.ScreenRect();
    UiRect v = view.ScreenRect();
    // Dividing by the viewport's scale turns screen pixels into its local units. The x scale
    // serves both axes, and a scale of zero or less counts as 1.
    float s = view.transform()->lossyScale().x;
    if (s <= 0) s = 1;
    // Moves since the last layout count as done.
    Vec2 shift = content.pendingShift();
    if (axis == 0) return {c.x / s + shift.x, c.xMax() / s + shift.x, v.x / s, v.xMax() / s};
    return {c.y / s + shift.y, c.yMax() / s + shift.y, v.y / s, v.yMax() / s};
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return {0, 0};
    float out[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        Span s = SpanOf(*c, *v, axis);
        float hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
        if (hidden <= 0) continue;
        // With content from -100 to 200 and a view from 0 to 100, 200 units are hidden and the
        // position is 100 / 200 = 0.5. An axis where everything fits stays 0.
        out[axis] = std::clamp((s.viewMin - s.contentMin) / hidden, 0.0f, 1.0f);
    }
    return {out[0], out[1]};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    float want[2] = {p.x, p.y};
    for (int axis = 0; axis < 2; ++axis) {
        Span s = SpanOf(*c, *v, axis);
        float hidden = (s.contentMax - s.contentMin) - (s.viewMax - s.viewMin);
        if (hidden <= 0) continue;
        // Inverse of normalizedPosition: 0.5 with 200 hidden and the view starting at 0 puts the
        // content's start at -100.
        float target = s.viewMin - std::clamp(want[axis], 0.0f, 1.0f) * hidden;  // content min
        float shift = target - s.contentMin;
        if (axis == 0)
            c->anchoredPosition.x += shift;
        else
            c->anchoredPosition.y += shift;
    }
}

void ScrollRect::OnBeginDrag() {
    dragging_ = true;
    // Grabbing the content stops any coasting.
    velocity_ = {};
}

void ScrollRect::OnDrag(Vec2 delta) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 d{horizontal ? delta.x : 0, vertical ? delta.y : 0};
    c->anchoredPosition = c->anchoredPosition + d;
    dragMoved_ = d;  // this frame's move, for the inertia after release
    Clamp();
}

void ScrollRect::OnEndDrag() {
    dragging_ = false;
    float dt = Time::unscaledDeltaTime();
    // A last step of 10 units in a 0.02 s frame gives 500 units per second; a zero frame time
    // gives no velocity instead of a division by zero.
    velocity_ = dt > 0 ? dragMoved_ / dt : Vec2{};
    dragMoved_ = {};
}

void ScrollRect::OnScroll(Vec2 wheel) {
    // Wheel up shows what lies above: content moves down.
    OnDrag({wheel.x * scrollSensitivity, -wheel.y * scrollSensitivity});
    // OnDrag recorded the wheel step as a drag move; clearing it keeps it out of the velocity on
    // release.
    dragMoved_ = {};
}

void ScrollRect::LateUpdate() {
    float dt = Time::unscaledDeltaTime();
    if (dragging_) return;
    if (inertia && (velocity_.x != 0 || velocity_.y != 0) && dt > 0) {
        if (RectTransform* c = content.Get()) {
            c->anchoredPosition = c->anchoredPosition + velocity_ * dt;
            // The power makes the decay independent of frame rate: two frames of 0.5 s keep the
            // same share as one of 1 s. Decay alone would hardly reach zero, so slow motion is cut
            // off.
            velocity_ = velocity_ * std::pow(decelerationRate, dt);
            if (velocity_.Length() < 1) velocity_ = {};
        }
    }
    // Runs even at rest, so a change in the content's or viewport's size is corrected too.
    Clamp();
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    for (int axis = 0; axis < 2; ++axis) {
        Span s = SpanOf(*c, *v, axis);
        float size = s.contentMax - s.contentMin;
        float view = s.viewMax - s.viewMin;
        float shift = 0;
        if (size <= view) {
            // Content smaller than the view stays at its start (left / top).
            shift = axis == 0 ? s.viewMin - s.contentMin : s.viewMax - s.contentMax;
        } else if (s.contentMin > s.viewMin) {
            // Content starting at 10 in a view starting at 0 leaves a gap of 10, so it shifts by
            // -10.
            shift = s.viewMin - s.contentMin;
        } else if (s.contentMax < s.viewMax) {
            shift = s.viewMax - s.contentMax;
        }
        // Ignores rounding noise, which would otherwise cancel the velocity below.
        if (std::fabs(shift) < 1e-4f) continue;
        if (axis == 0)
            c->anchoredPosition.x += shift;
        else
            c->anchoredPosition.y += shift;
        // Only the axis that hit its end stops; the other coasts on.
        if (axis == 0)
            velocity_.x = 0;
        else
            velocity_.y = 0;
    }
}

}  // namespace kestra
