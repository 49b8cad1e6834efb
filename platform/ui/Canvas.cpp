/*
 * Keeps the list of existing canvases, which the constructor and destructor maintain, and computes
 * the scale from canvas units to screen pixels.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace kestra {

namespace {
// Built on first use, so it is ready for a canvas constructed during static initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
}  // namespace

Canvas::Canvas() {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    std::erase(Registry(), this);
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

float Canvas::ScaleFor(int w, int h) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    if (screenMatchMode == ScreenMatchMode::Expand)
        return std::min(static_cast<float>(w) / referenceResolution.x,
                        static_cast<float>(h) / referenceResolution.y);
    // Blending logarithms lets opposite ratios cancel: width ratio 2 and height ratio 0.5 at m =
    // 0.5 give exp2(1 + (-1 - 1) * 0.5) = 1, where a plain average gives 1.25.
    float lw = std::log2(static_cast<float>(w) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(h) / referenceResolution.y);
    float m = Clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

void Canvas::Awake() {
    // The event system exists wherever a user interface does, headless included.
    if (Engine* e = Engine::Current()) e->Service<UiSystem>();
}

}  // namespace kestra
