/*
 * Runs SetAnchor and SetPivot over tables of presets and compares the resulting rectangle with
 * expected fractions, where x runs from 0 at the left to 1 at the right and y from 0 at the bottom
 * to 1 at the top. Values outside the presets are covered too: they leave the anchors or the pivot
 * as they were.
 */
#include <gtest/gtest.h>

#include "kit/screens/LayoutPresets.h"
#include "platform/ui/RectTransform.h"

namespace kestra::test {
namespace {

// Point presets have equal min and max; a stretching preset differs along its stretched axis, as
// HorStretchTop goes from x 0 to 1 at y 1.
struct AnchorCase {
    AnchorPresets preset;
    Vec2 min, max;
};

void ExpectVec(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST(LayoutPresets, AnchorPresetsSetTheCornersAndTheOffset) {
    using A = AnchorPresets;
    const AnchorCase cases[] = {
        {A::TopLeft, {0, 1}, {0, 1}},
        {A::TopCenter, {0.5f, 1}, {0.5f, 1}},
        {A::TopRight, {1, 1}, {1, 1}},
        {A::MiddleLeft, {0, 0.5f}, {0, 0.5f}},
        {A::MiddleCenter, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {A::MiddleRight, {1, 0.5f}, {1, 0.5f}},
        {A::BottomLeft, {0, 0}, {0, 0}},
        {A::BottonCenter, {0.5f, 0}, {0.5f, 0}},
        {A::BottomRight, {1, 0}, {1, 0}},
        {A::VertStretchLeft, {0, 0}, {0, 1}},
        {A::VertStretchRight, {1, 0}, {1, 1}},
        {A::VertStretchCenter, {0.5f, 0}, {0.5f, 1}},
        {A::HorStretchTop, {0, 1}, {1, 1}},
        {A::HorStretchMiddle, {0, 0.5f}, {1, 0.5f}},
        {A::HorStretchBottom, {0, 0}, {1, 0}},
        {A::StretchAll, {0, 0}, {1, 1}},
    };
    for (const AnchorCase& c : cases) {
        SCOPED_TRACE(ToString(c.preset));
        RectTransform rect;
        // None of these starting components occurs in the table, so a preset that left one
        // unwritten would fail.
        rect.anchorMin = {0.2f, 0.3f};
        rect.anchorMax = {0.7f, 0.8f};
        SetAnchor(&rect, c.preset, 12, -7);
        ExpectVec(rect.anchorMin, c.min);
        ExpectVec(rect.anchorMax, c.max);
        ExpectVec(rect.anchoredPosition, {12, -7});
    }
}

// The offset is applied whether or not the preset changes the anchors: both values here keep the
// corners and still move the position to 5, 6.
TEST(LayoutPresets, BottomStretchAndUnknownAnchorsOnlyMoveTheOffset) {
    for (AnchorPresets preset : {AnchorPresets::BottomStretch, static_cast<AnchorPresets>(40)}) {
        RectTransform rect;
        rect.anchorMin = {0.2f, 0.3f};
        rect.anchorMax = {0.7f, 0.8f};
        SetAnchor(&rect, preset, 5, 6);
        ExpectVec(rect.anchorMin, {0.2f, 0.3f});
        ExpectVec(rect.anchorMax, {0.7f, 0.8f});
        ExpectVec(rect.anchoredPosition, {5, 6});
    }
}

TEST(LayoutPresets, PivotPresets) {
    using P = PivotPresets;
    const std::pair<P, Vec2> cases[] = {
        {P::TopLeft, {0, 1}},       {P::TopCenter, {0.5f, 1}},       {P::TopRight, {1, 1}},
        {P::MiddleLeft, {0, 0.5f}}, {P::MiddleCenter, {0.5f, 0.5f}}, {P::MiddleRight, {1, 0.5f}},
        {P::BottomLeft, {0, 0}},    {P::BottomCenter, {0.5f, 0}},    {P::BottomRight, {1, 0}},
    };
    for (const auto& [preset, pivot] : cases) {
        SCOPED_TRACE(ToString(preset));
        RectTransform rect;
        // 0.3 is not a component of any row, so both x and y must be written for a row to pass.
        rect.pivot = {0.3f, 0.3f};
        SetPivot(&rect, preset);
        ExpectVec(rect.pivot, pivot);
    }
    RectTransform rect;
    rect.pivot = {0.3f, 0.4f};
    SetPivot(&rect, static_cast<P>(17));
    ExpectVec(rect.pivot, {0.3f, 0.4f});
}

}  // namespace
}  // namespace kestra::test
