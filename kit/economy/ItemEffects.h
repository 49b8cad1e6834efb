// What the consumable items do in a level. Each use takes one from the inventory (and saves):
//   - "Armor" takes an enemy's shot that would have lost the level;
//   - "nitro" is burnt at the start of a level: the ride goes kNitroBoost times as fast between
//     its stops for that level;
//   - "Bullet" rounds are heavy rounds: while any are held, each shot fired takes one and is
//     wider (game/combat/HeldRounds.h);
//   - a "Rifle" (kept, not used up) makes every shot wider.
#pragma once

namespace kestra {

constexpr float kNitroResumeDelay = 0.5f;

// Takes one of the item when the inventory holds any (saved at once); false otherwise, or with
// no inventory.
bool UseItem(const char* itemName);
// Whether the inventory holds at least one of the item, without taking it.
bool HoldsItem(const char* itemName);
// Whether nitro was burnt for the level being played (set at each level's set-up).
bool NitroBurning();
void SetNitroBurning(bool burning);

}  // namespace kestra
