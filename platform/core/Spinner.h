// Turns its object every frame: degreesPerSecond about each local axis, in game time.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class Spinner : public Component {
  public:
    Vec3 degreesPerSecond{0, 57.2957795f, 0};
    void Update() override;
};

}  // namespace kestra
