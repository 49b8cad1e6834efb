// Registration of every component, record and enumeration type of the engine layer. Each
// folder registers its own types; a name from a scene file is found by grepping these.
#pragma once

#include "platform/core/RegisterCoreTypes.h"

namespace kestra {

void RegisterPlatformTypes();

void RegisterRenderTypes();
void RegisterUiTypes();
void RegisterInputTypes();
void RegisterAudioTypes();
void RegisterPhysicsTypes();
void RegisterMotionTypes();

}  // namespace kestra
