#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterLevelTypes() {}

}  // namespace kestra
