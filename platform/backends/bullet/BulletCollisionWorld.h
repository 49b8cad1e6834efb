// The collision world on Bullet (see CollisionWorld), built into the physics module.
#pragma once

#include <memory>

#include "platform/physics/CollisionWorld.h"

namespace kestra {

std::unique_ptr<CollisionWorld> MakeBulletCollisionWorld();

}  // namespace kestra
