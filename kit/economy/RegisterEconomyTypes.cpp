#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterEconomyTypes() {}

}  // namespace kestra
