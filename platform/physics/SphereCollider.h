#pragma once

#include "platform/physics/Collider.h"

namespace kestra {

// Scaled by the largest of the object's scale components.
class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    ColliderShape Shape(Vec3 scale) const override;
};

}  // namespace kestra
