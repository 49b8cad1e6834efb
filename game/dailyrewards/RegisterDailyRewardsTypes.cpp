#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterDailyRewardsTypes() {}

}  // namespace kestra
