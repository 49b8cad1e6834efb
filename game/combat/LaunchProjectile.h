// The player's weapon. Each frame, in this order: a release of the primary pointer button fires
// a bullet at the point under the aiming cursor (when the game runs and the level is not lost)
// and hides the cursor; the gun turns toward that point at 2000 degrees per second while the
// cursor is shown (never toward objects on layer 3); while the
// button is held the cursor is shown with its centre under the pointer, kept within the
// screen's width and out of its top and bottom 15 %. The gun shown (a child of Gun, or Gun
// itself) may carry a GunHandling: its bullets' speed, the spread of its shots around the aiming
// ray, and the sway of the cursor around the pointer; without one a gun handles as the Pistol.
//
// Only a press that began on the free view aims and fires: one that began on the interface (a
// button, a panel, an ad) belongs to it, so its drag never moves the cursor and its release
// never fires. The cursor is never drawn over the interface: where a panel covers its point,
// it is hidden.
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
    float cursorSpeed = 10;  // kept for authored scenes: the cursor follows the pointer itself
    Ref<Transform> spawnPoint;
    float BulletRange = 200;
    int IgnoreMe = 0;  // layers the aiming ray passes through

    void Start() override;
    void Update() override;

  private:
    // Fire on release, then the gun's turn, along the ray through the cursor.
    void Aim(const Ray& ray, Transform& aim, bool freeView);
    void TurnGun(Vec3 aimPoint);
    void SteerCursor(bool freeView);
    void PlaceUnderPointer(Transform& aim);
    void HideUnderPanel(Transform& aim);
    static bool UnderPanel(const Transform& aim);
};

}  // namespace kestra
