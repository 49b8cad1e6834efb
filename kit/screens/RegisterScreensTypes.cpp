#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterScreensTypes() {}

}  // namespace kestra
