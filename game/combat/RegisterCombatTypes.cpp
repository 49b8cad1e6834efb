#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterCombatTypes() {}

}  // namespace kestra
