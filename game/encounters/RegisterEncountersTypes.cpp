#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterEncountersTypes() {}

}  // namespace kestra
