// One back end reaching into another beside it; the physics interface is below it.
#include "platform/backends/gltf/GltfReader.h"
#include "platform/physics/CollisionWorld.h"
