/*
 * Turns a named preset into numbers and writes them to a RectTransform. Two lookup tables do the
 * conversion, one to a pair of anchor corners and one to a pivot point, and each gives an empty
 * optional when it has no numbers for a preset. The two setters write only what a lookup returned,
 * so an empty result leaves that property of the element alone.
 */
#include "kit/screens/LayoutPresets.h"

#include <optional>
#include <utility>

#include "platform/ui/RectTransform.h"

namespace kestra {

namespace {

// The pair is (minimum corner, maximum corner). Equal corners pin the element to one point of the
// parent; corners that differ on an axis make it stretch along that axis. HorStretchTop gives
// (0,1) and (1,1): the full width along the top edge.
std::optional<std::pair<Vec2, Vec2>> AnchorsOf(AnchorPresets preset) {
    using A = AnchorPresets;
    switch (preset) {
        case A::TopLeft:
            return std::pair{Vec2{0, 1}, Vec2{0, 1}};
        case A::TopCenter:
            return std::pair{Vec2{0.5f, 1}, Vec2{0.5f, 1}};
        case A::TopRight:
            return std::pair{Vec2{1, 1}, Vec2{1, 1}};
        case A::MiddleLeft:
            return std::pair{Vec2{0, 0.5f}, Vec2{0, 0.5f}};
        case A::MiddleCenter:
            return std::pair{Vec2{0.5f, 0.5f}, Vec2{0.5f, 0.5f}};
        case A::MiddleRight:
            return std::pair{Vec2{1, 0.5f}, Vec2{1, 0.5f}};
        case A::BottomLeft:
            return std::pair{Vec2{0, 0}, Vec2{0, 0}};
        case A::BottonCenter:
            return std::pair{Vec2{0.5f, 0}, Vec2{0.5f, 0}};
        case A::BottomRight:
            return std::pair{Vec2{1, 0}, Vec2{1, 0}};
        // What anchors a bottom stretch should have is not settled: only its offset applies.
        case A::BottomStretch:
            return std::nullopt;
        case A::VertStretchLeft:
            return std::pair{Vec2{0, 0}, Vec2{0, 1}};
        case A::VertStretchRight:
            return std::pair{Vec2{1, 0}, Vec2{1, 1}};
        case A::VertStretchCenter:
            return std::pair{Vec2{0.5f, 0}, Vec2{0.5f, 1}};
        case A::HorStretchTop:
            return std::pair{Vec2{0, 1}, Vec2{1, 1}};
        case A::HorStretchMiddle:
            return std::pair{Vec2{0, 0.5f}, Vec2{1, 0.5f}};
        case A::HorStretchBottom:
            return std::pair{Vec2{0, 0}, Vec2{1, 0}};
        case A::StretchAll:
            return std::pair{Vec2{0, 0}, Vec2{1, 1}};
    }
    // Reached only by a value cast from outside the enumeration, since each listed case returns.
    return std::nullopt;
}

std::optional<Vec2> PivotOf(PivotPresets preset) {
    using P = PivotPresets;
    switch (preset) {
        case P::TopLeft:
            return Vec2{0, 1};
        case P::TopCenter:
            return Vec2{0.5f, 1};
        case P::TopRight:
            return Vec2{1, 1};
        case P::MiddleLeft:
            return Vec2{0, 0.5f};
        case P::MiddleCenter:
            return Vec2{0.5f, 0.5f};
        case P::MiddleRight:
            return Vec2{1, 0.5f};
        case P::BottomLeft:
            return Vec2{0, 0};
        case P::BottomCenter:
            return Vec2{0.5f, 0};
        case P::BottomRight:
            return Vec2{1, 0};
    }
    return std::nullopt;
}

}  // namespace

// A null element is ignored. The casts are needed because brace initialisation rejects a narrowing
// int to float conversion.
void SetAnchor(RectTransform* element, AnchorPresets preset, int offsetX, int offsetY) {
    if (!element) return;
    element->anchoredPosition = Vec2{static_cast<float>(offsetX), static_cast<float>(offsetY)};
    if (auto anchors = AnchorsOf(preset)) {
        element->anchorMin = anchors->first;
        element->anchorMax = anchors->second;
    }
}

void SetPivot(RectTransform* element, PivotPresets preset) {
    if (!element) return;
    if (auto pivot = PivotOf(preset)) element->pivot = *pivot;
}

}  // namespace kestra
