#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterScriptingTypes() {}

}  // namespace kestra
