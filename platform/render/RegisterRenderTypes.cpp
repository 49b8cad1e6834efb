#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterRenderTypes() {}

}  // namespace kestra
