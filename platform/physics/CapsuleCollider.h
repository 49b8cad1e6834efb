#pragma once

#include "platform/physics/Collider.h"

namespace kestra {

// `height` is the whole length, end caps included; `direction` is the local axis it lies along
// (0 = x, 1 = y, 2 = z).
class CapsuleCollider : public Collider {
  public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
    ColliderShape Shape(Vec3 scale) const override;
};

}  // namespace kestra
