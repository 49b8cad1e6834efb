/*
 * Rewrites the stored claim time so that the wait has just run out, leaving the manager's own
 * fields to its next check.
 */
#include "game/dailyrewards/DailyRewardsTester.h"

#include <cmath>
#include <string>

#include "game/dailyrewards/DailyRewardsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Clock.h"
#include "platform/io/PreferenceStore.h"

namespace kestra {

void DailyRewardsTester::MakeRewardDue() {
    DailyRewardsManager* manager = DailyRewardsManager::Instance();
    if (!manager) {
        Log::Error("DailyRewardsTester: no rewards manager in the scene");
        return;
    }
    // Rounded up to whole seconds so that the step back is never shorter than the delay: 0.36 s
    // becomes 1 s.
    const auto back = static_cast<int64_t>(std::ceil(static_cast<double>(manager->nextRewardDelay) * 3600.0));
    const DateTime due = Engine::Get().clock().Now().AddSeconds(-back);
    Prefs::SetString(DailyRewardsManager::kClaimTimeKey, due.ToText());
    Log::Info("DailyRewardsTester: last claim moved back to " + due.ToText());
}

}  // namespace kestra
