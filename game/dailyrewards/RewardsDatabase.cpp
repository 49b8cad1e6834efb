/*
 * Looks up a reward row behind a bounds test, so callers may pass any index.
 */
#include "game/dailyrewards/RewardsDatabase.h"

namespace kestra {

Reward RewardsDatabase::GetReward(int index) const {
    if (index < 0 || index >= rewardsCount()) return {};
    return rewards[static_cast<size_t>(index)];
}

}  // namespace kestra
