/*
 * Turns a group's padding, spacing and alignment into positions for its active children. The
 * stacking groups measure their children first, then walk them along the main axis, while the grid
 * derives a column count and finds each child's cell from its index. Both work in distances right
 * and down from the group's top-left corner, which Place converts to anchored positions.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace kestra {

// The order of the Transform's children is the layout order. Inactive children are left out, so
// they take neither room nor spacing.
std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Transform* c : transform()->children()) {
        GameObject* o = c->gameObject();
        if (!o->activeSelf()) continue;
        if (auto* rt = o->GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

// Anchored positions grow upwards and refer to the pivot, hence the sign change and pivot terms. A
// 100x40 child with a centred pivot at (10, 20) gets anchoredPosition (60, -40).
void LayoutGroup::Place(RectTransform& child, float x, float y, Vec2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    child.anchoredPosition = {x + child.pivot.x * size.x, -y - (1 - child.pivot.y) * size.y};
}

namespace {
// Where a block of `used` along an axis of `room` starts, by alignment (0 start, 0.5 middle, 1 end).
float Align(float room, float used, float where) {
    // A block larger than the room starts at 0 whatever the alignment, so it overflows only at the
    // end.
    return std::max(0.0f, room - used) * where;
}
float AlignX(TextAnchor a) {
    return static_cast<int>(a) % 3 * 0.5f;
}
float AlignY(TextAnchor a) {
    return static_cast<int>(a) / 3 * 0.5f;
}
}  // namespace

void HorizontalOrVerticalLayoutGroup::ArrangeAlong(const UiRect& rect, int axis) {
    auto kids = Children();
    float innerW = rect.width - padding.left - padding.right;
    float innerH = rect.height - padding.top - padding.bottom;
    Vec2 total = PreferredAlong(axis);
    // PreferredAlong includes the padding, which comes off again because Align works within the
    // padded area.
    float usedMain =
        axis == 1 ? total.y - padding.top - padding.bottom : total.x - padding.left - padding.right;
    float pos = axis == 1 ? padding.top + Align(innerH, usedMain, AlignY(childAlignment))
                          : padding.left + Align(innerW, usedMain, AlignX(childAlignment));
    for (RectTransform* c : kids) {
        Vec2 size = c->sizeDelta;
        // Expansion applies only across the stacking axis; along it, children keep their own size.
        if (childForceExpandWidth && axis == 1) size.x = innerW;
        if (childForceExpandHeight && axis == 0) size.y = innerH;
        if (axis == 1) {
            float x = padding.left + Align(innerW, size.x, AlignX(childAlignment));
            Place(*c, x, pos, size);
            pos += size.y + spacing;
        } else {
            float y = padding.top + Align(innerH, size.y, AlignY(childAlignment));
            Place(*c, pos, y, size);
            pos += size.x + spacing;
        }
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredAlong(int axis) {
    auto kids = Children();
    float main = 0, cross = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        Vec2 s = kids[i]->sizeDelta;
        // Spacing goes before each child but the first: three children of 20 with spacing 5 take
        // 70.
        main += (axis == 1 ? s.y : s.x) + (i ? spacing : 0);
        cross = std::max(cross, axis == 1 ? s.x : s.y);
    }
    float padMain = axis == 1 ? padding.top + padding.bottom : padding.left + padding.right;
    float padCross = axis == 1 ? padding.left + padding.right : padding.top + padding.bottom;
    return axis == 1 ? Vec2{cross + padCross, main + padMain} : Vec2{main + padMain, cross + padCross};
}

int GridLayoutGroup::Columns(int count, float width) const {
    if (count <= 0) return 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return std::max(1, constraintCount);
        case GridConstraint::FixedRowCount: {
            int rows = std::max(1, constraintCount);
            // Rounds up so that the rows suffice: 7 children in 3 rows need (7 + 2) / 3 = 3
            // columns.
            return std::max(1, (count + rows - 1) / rows);
        }
        case GridConstraint::Flexible:
            break;
    }
    float inner = width - padding.left - padding.right;
    // The last column has no spacing after it, so one spacing is added to the width: 320 wide with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps an exact fit from
    // rounding down.
    int cols = static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
    return std::clamp(cols, 1, count);
}

void GridLayoutGroup::Arrange(const UiRect& rect) {
    auto kids = Children();
    int n = static_cast<int>(kids.size());
    int cols = Columns(n, rect.width);
    int rows = n ? (n + cols - 1) / cols : 0;
    float usedW = cols * cellSize.x + (cols - 1) * spacing.x;
    float usedH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float x0 = padding.left + Align(rect.width - padding.left - padding.right, usedW, AlignX(childAlignment));
    float y0 = padding.top + Align(rect.height - padding.top - padding.bottom, usedH, AlignY(childAlignment));
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        Place(*kids[i], x0 + col * (cellSize.x + spacing.x), y0 + row * (cellSize.y + spacing.y), cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize(const UiRect& rect) {
    int n = static_cast<int>(Children().size());
    int cols = Columns(n, rect.width);
    // An empty grid has no rows, and the max below keeps it from counting a negative spacing.
    int rows = n ? (n + cols - 1) / cols : 0;
    return {padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x,
            padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y};
}

}  // namespace kestra
