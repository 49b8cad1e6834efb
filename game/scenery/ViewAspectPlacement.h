// Keeps an object laid out for a wide view (the held gun beside the camera) at the same place
// on a narrower one: its local x is its laid-out x scaled by the view's aspect over `aspect`
// (the width over height it was laid out for), so that in an upright phone's view the gun
// stays in the lower right corner instead of off the screen. Wider views keep the layout.
#pragma once

#include "platform/core/Component.h"

namespace kestra {

class ViewAspectPlacement : public Component {
  public:
    float aspect = 16.0f / 9.0f;

    void Awake() override;
    void Update() override;

  private:
    float laidOutX_ = 0;
};

}  // namespace kestra
