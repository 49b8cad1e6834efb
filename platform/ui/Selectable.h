// Base of the pressable widgets. When not interactable it takes no clicks (and keeps them from
// what lies beneath) and its target graphic shows the disabled tint.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace kestra {

class Graphic;

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Selectable : public Component {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // none: the graphic on this object
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    void SetInteractable(bool on) { interactable = on; }
    SelectionState state() const { return IsInteractable() ? state_ : SelectionState::Disabled; }
    Color stateColor() const;
    Graphic* graphic() const;

    // The pointer was pressed and released over this widget (the event system checked it is
    // interactable).
    virtual void OnClick() {}

  private:
    friend class UiSystem;
    SelectionState state_ = SelectionState::Normal;
};

}  // namespace kestra
