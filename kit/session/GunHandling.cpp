/*
 * Puts a gun's handling numbers into one line of text, and finds which handling applies to the gun
 * shown under an object.
 */
#include "kit/session/GunHandling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace kestra {

namespace {

constexpr float kFastBullet = 100;  // units per second and above: a fast shot
constexpr float kTightSpread = 1;   // degrees and below: a tight spread
constexpr float kLightSway = 10;    // pixels and below: a light sway

}  // namespace

// Speed and aim are always worded, spread and rounds only when they stand out: speed 100, spread
// 1.5 and no sway give "Fast bullets, a wide spread, steady aim".
std::string GunHandling::Summary() const {
    std::string speed = bulletSpeed <= 0             ? "Instant bullets"
                        : bulletSpeed >= kFastBullet ? "Fast bullets"
                                                     : "Slow bullets";
    std::string aim = sway <= 0 ? "steady aim" : sway <= kLightSway ? "a slight sway" : "a shaky aim";
    std::string line = speed;
    if (spread > 0) line += spread <= kTightSpread ? ", a tight spread" : ", a wide spread";
    line += ", " + aim;
    if (roundScale > 1) line += ", heavy rounds";
    return line;
}

const GunHandling* ShownGunHandling(GameObject* holder) {
    if (!holder) return nullptr;
    if (auto* own = holder->GetComponent<GunHandling>()) return own;
    // Only direct children are searched, in their order; inactive ones are skipped, so a hidden
    // gun's handling is not picked up.
    for (Transform* child : holder->transform().children())
        if (child->gameObject()->activeSelf())
            if (auto* handling = child->gameObject()->GetComponent<GunHandling>()) return handling;
    return nullptr;
}

}  // namespace kestra
