// Something the canvas draws: a colour and whether it catches the pointer.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class Graphic : public Component {
  public:
    Color color = Color::White();
    // Catches pointer presses (and hides what lies beneath from them).
    bool raycastTarget = true;

    // Colour as drawn: color times the tint of the button or toggle that targets this graphic.
    Color drawColor() const { return color * tint_; }
    void SetTint(Color c) { tint_ = c; }

  private:
    Color tint_ = Color::White();
};

}  // namespace kestra
