/*
 * Computes an element's rectangle and pivot position from its anchors, and its corners from the
 * result. ApplyLayout stores the rectangle and writes the Transform, and the corner functions read
 * both, so edited anchors or sizes show there only after the next layout.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace kestra {

// The laid-out size minus sizeDelta is the anchor rectangle's size: width 300 with sizeDelta -20
// means 320, so asking for 200 sets sizeDelta to -120.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    float parentSize = axis == 0 ? (rect_.width - sizeDelta.x) : (rect_.height - sizeDelta.y);
    if (axis == 0)
        sizeDelta.x = size - parentSize;
    else
        sizeDelta.y = size - parentSize;
}

void RectTransform::ApplyLayout(const UiRect& parent) {
    Transform& t = *transform();
    Vec3 local = t.localPosition();
    // Code moved the Transform since the last layout: the element follows.
    if (placed_ && (std::fabs(local.x - written_.x) > 1e-4f || std::fabs(local.y - written_.y) > 1e-4f)) {
        anchoredPosition.x += local.x - written_.x;
        anchoredPosition.y += local.y - written_.y;
    }
    Vec2 aMin{parent.x + anchorMin.x * parent.width, parent.y + anchorMin.y * parent.height};
    Vec2 aMax{parent.x + anchorMax.x * parent.width, parent.y + anchorMax.y * parent.height};
    Vec2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    Vec2 ref{aMin.x + (aMax.x - aMin.x) * pivot.x, aMin.y + (aMax.y - aMin.y) * pivot.y};
    rect_ = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Only x and y belong to the layout; z keeps the value it had.
    written_ = {ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, local.z};
    t.SetLocalPosition(written_);
    laidOut_ = anchoredPosition;
    placed_ = true;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    const Transform& t = *transform();
    Mat4 m = t.localToWorldMatrix();
    out[0] = m.MultiplyPoint({rect_.x, rect_.y, 0});
    out[1] = m.MultiplyPoint({rect_.x, rect_.yMax(), 0});
    out[2] = m.MultiplyPoint({rect_.xMax(), rect_.yMax(), 0});
    out[3] = m.MultiplyPoint({rect_.xMax(), rect_.y, 0});
}

UiRect RectTransform::ScreenRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // A rotated element can have any corner outermost, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace kestra
