#include "kit/RegisterKitTypes.h"

namespace kestra {

void RegisterSessionTypes() {}

}  // namespace kestra
