// How a character's gun handles, carried by the gun's model template (Characters/*):
//   - bulletSpeed: world units per second of the player's shot; 0 is a shot that reaches the
//     point aimed at in the frame it is fired (the Pistol's);
//   - spread: the widest angle, in degrees, by which a shot strays from the aiming ray;
//   - sway: how far, in pixels, the aiming cursor drifts around the pointer while it is held,
//     swayRate times a second; 0 is a cursor that sits exactly under the pointer;
//   - roundScale: how many times the usual width its rounds are (a wider round fells a figure it
//     only grazes).
// The player's weapon reads these from the gun shown; the players panel says them in one line.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace kestra {

class GameObject;

class GunHandling : public Component {
  public:
    float bulletSpeed = 0;
    float spread = 0;  // degrees
    float sway = 0;    // pixels
    float swayRate = 0.5f;
    float roundScale = 1;

    // "Fast bullets, steady aim" and the like, from the numbers above.
    std::string Summary() const;
};

// The handling of the gun shown under `holder`: its own, or that of its first active child that
// has one; nullptr when there is none (a gun that handles as the Pistol does).
const GunHandling* ShownGunHandling(GameObject* holder);

}  // namespace kestra
