/*
 * A box collider whose size holds full edge lengths before scaling.
 */
#pragma once

#include "platform/physics/Collider.h"

namespace kestra {

class BoxCollider : public Collider {
  public:
    Vec3 size{1, 1, 1};
    ColliderShape Shape(Vec3 scale) const override;
};

}  // namespace kestra
