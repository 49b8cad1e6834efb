// The player's weapon. Each frame, in this order: a release of the primary pointer button fires
// a bullet at the point under the aiming cursor (when the game runs and the level is not lost)
// and hides the cursor; the gun turns toward that point at 2000 degrees per second while the
// cursor is shown (never toward objects on layer 3); while the
// button is held the cursor is shown and steered by the pointer axes, kept within the screen's
// width and out of its top and bottom 15 %.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

class LaunchProjectile : public Component {
  public:
    TemplateRef projectile;  // must carry a Bullet
    Ref<GameObject> Gun;
    Ref<Transform> cursor;   // an on-screen image, positioned in screen pixels
    float cursorSpeed = 10;  // pixels per unit of pointer axis
    Ref<Transform> spawnPoint;
    float BulletRange = 200;
    int IgnoreMe = 0;  // layers the aiming ray passes through

    void Update() override;

  private:
    // Fire on release, then the gun's turn, along the ray through the cursor.
    void Aim(const Ray& ray, Transform& aim);
    void TurnGun(Vec3 aimPoint);
    void SteerCursor();
};

}  // namespace kestra
