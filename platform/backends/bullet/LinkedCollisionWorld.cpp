// Programs that link the collision world in whole (tests, benchmarks) make their physics worlds
// with it from the start.
#include "platform/backends/bullet/BulletCollisionWorld.h"

namespace kestra {

namespace {
const bool installed = (CollisionWorld::SetMaker(&MakeBulletCollisionWorld), true);
}

}  // namespace kestra
