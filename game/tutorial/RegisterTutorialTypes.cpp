#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterTutorialTypes() {}

}  // namespace kestra
