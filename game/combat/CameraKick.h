// What the player feels through the view: a short upward kick when they fire, and a shake with a
// red flash over the screen when a bullet strikes them. It sits on the main camera and turns only
// the drawn view (the camera's viewOffset), never the aim. It runs on game time, so it stands
// still while the game is paused.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace kestra {

class CameraKick : public Component {
  public:
    float kickDegrees = 1.6f;  // the view's turn upwards at the shot
    float kickTime = 0.14f;    // seconds to settle back
    float shakeDegrees = 2.5f;
    float shakeTime = 0.45f;
    Ref<GameObject> hitFlash;  // an image over the screen, shown while the flash lasts
    Color flashColor{0.85f, 0.05f, 0.03f, 0.45f};

    // The scene's kick, if it has one.
    static CameraKick* Find();

    void Kick();
    void Hit();

    void Update() override;

  private:
    float kick_ = 0;   // seconds left
    float shake_ = 0;  // seconds left
    float phase_ = 0;
};

}  // namespace kestra
