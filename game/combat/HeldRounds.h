// What the player's held items do to a shot as it leaves the gun:
//   - a "Rifle" (kept, not used up) fires a wider shot, kRifleScale times the usual width;
//   - "Bullet" rounds (one used per shot while any are held) are heavy rounds, kHeavyRoundScale
//     times as wide.
// A wider shot fells a gunman it only grazes: a forgiving aim.
#pragma once

namespace kestra {

class Bullet;

constexpr float kRifleScale = 1.8f;
constexpr float kHeavyRoundScale = 3;

void LoadHeldRounds(Bullet& bullet);

}  // namespace kestra
