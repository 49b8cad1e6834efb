// Named anchor and pivot presets for user-interface elements. Anchors are the minimum and
// maximum corners as fractions of the parent's size from its bottom-left corner; the pivot is a
// fraction of the element's own size.
#pragma once

#include "kit/session/Kestra_Base.h"

namespace kestra {

class RectTransform;

// Sets the anchored offset, then the anchors of the preset. BottomStretch and values outside
// the enumeration leave the anchors as they were (the offset is still set).
void SetAnchor(RectTransform* element, AnchorPresets preset, int offsetX = 0, int offsetY = 0);
// Values outside the enumeration leave the pivot as it was.
void SetPivot(RectTransform* element, PivotPresets preset);

}  // namespace kestra
