// What `kestra --validate` checks of the rides the game plays: gunmen where the ride can stop for
// them and after the briefing, enemies the player's shots can hit and kill, objectives that some
// event of the level completes, and time limits the ride fits in.
#pragma once

namespace kestra {

// Smallest width, height or depth of an enemy's collider that a shot is sure to find.
inline constexpr float kMinTargetSize = 0.05f;

void AddRideContentChecks();

}  // namespace kestra
