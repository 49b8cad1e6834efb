/*
 * Defines a registration function for the platform that registers nothing.
 */
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterServiceTypes() {}

}  // namespace kestra
