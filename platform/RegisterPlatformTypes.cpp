/*
 * Registers the engine layer's types by calling each area's own registration, core first.
 */
#include "platform/RegisterPlatformTypes.h"

namespace kestra {

void RegisterPlatformTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterInputTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterMotionTypes();
}

}  // namespace kestra
