/*
 * Calls seven registration functions in turn, so callers need one call for them all.
 */
#include "game/RegisterGameTypes.h"

namespace kestra {

void RegisterGameTypes() {
    RegisterCombatTypes();
    RegisterScriptingTypes();
    RegisterTutorialTypes();
    RegisterDailyRewardsTypes();
    RegisterEncountersTypes();
    RegisterGameScreensTypes();
    RegisterSceneryTypes();
}

}  // namespace kestra
