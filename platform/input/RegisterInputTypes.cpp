/*
 * Defines an empty registration function, so calling it registers no types.
 */
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterInputTypes() {}

}  // namespace kestra
