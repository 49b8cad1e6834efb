#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterAudioTypes() {}

}  // namespace kestra
