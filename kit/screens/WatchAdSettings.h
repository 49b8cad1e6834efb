// The level selection screen's watch-ad offer: a button made on the first locked level, placed
// by a pivot and an anchor preset.
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/core/Template.h"

namespace kestra {

struct WatchAdSettings {
    TemplateRef watchAdButton;  // a user-interface element with a button
    bool showWatchAd = true;
    PivotPresets watchAdPivot = PivotPresets::MiddleCenter;
    AnchorPresets watchAdAnchor = AnchorPresets::MiddleCenter;
};

}  // namespace kestra
