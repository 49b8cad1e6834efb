// Registration of every component and record type of this game, one function per folder.
#pragma once

namespace kestra {

void RegisterGameTypes();

void RegisterCombatTypes();
void RegisterScriptingTypes();
void RegisterTutorialTypes();
void RegisterDailyRewardsTypes();
void RegisterEncountersTypes();
void RegisterGameScreensTypes();
void RegisterSceneryTypes();

}  // namespace kestra
