// One entry of an InstantiateObject spawn list: what to create, and the transform whose world
// position and rotation it is created at.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

struct ObjectInfo {
    TemplateRef objectRef;
    Ref<Transform> spawnPoint;
};

}  // namespace kestra
