/*
 * Picks the tint for a widget's current state and finds the graphic that belongs to it.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/Graphic.h"

namespace kestra {

Color Selectable::stateColor() const {
    switch (state()) {
        case SelectionState::Normal:
            return normalColor;
        case SelectionState::Highlighted:
            return highlightedColor;
        case SelectionState::Pressed:
            return pressedColor;
        case SelectionState::Disabled:
            return disabledColor;
    }
    return normalColor;
}

// An assigned target wins over the object's own graphic; the result is null when there is neither.
Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject() ? gameObject()->GetComponent<Graphic>() : nullptr;
}

}  // namespace kestra
