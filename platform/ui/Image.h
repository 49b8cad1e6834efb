// A rectangle filled with a colour or a sprite (tinted by the colour). fillAmount (0..1)
// shows only that share of it, growing from the fill origin along the fill direction: loading
// and progress bars.
#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace kestra {

enum class FillMethod { Horizontal, Vertical };

class Image : public Graphic {
  public:
    Sprite sprite;
    float fillAmount = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // 0: from the left (bottom); 1: from the right (top)
    bool preserveAspect = false;
    // A colour laid over the whole screen under the image while it shows: the dimmed backdrop of
    // a panel. A backdrop that is not fully clear also catches every press outside the image, so
    // nothing beneath the panel can be clicked while it is open.
    Color backdrop = Color::Clear();

    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    void SetSprite(const std::string& name) { sprite = Sprite::Load(name); }
    void SetColor(Color c) { color = c; }
};

}  // namespace kestra
