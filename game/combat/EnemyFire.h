// An enemy's shot: Fire turns the enemy toward the root of the given transform, plays the
// animator trigger "Shoot" and fires one bullet from FirePos ShotDelay seconds later (2.2 unless
// the level makes its gunman quicker or slower; "FireBullet"), at
// where the given transform is then, unless the enemy is in its "Death" state by that time.
// With DoNotfire the bullet is still made but keeps the target it was created with.
//
// The shot shows at the muzzle: muzzleFlash (when set) flashes there along the barrel, and the
// animator's trigger "Fire" plays the recoil where a transition uses it (a gunman's animator
// goes Idle, "Shoot" to Aim while the delay runs, "Fire" when the bullet leaves); an animator
// without one leaves the recoil to the figure's own "Fire" clip.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

class Animator;

class EnemyFire : public Component {
  public:
    bool DoNotfire = false;
    float ShotDelay = 2.2f;   // seconds from raising the gun to the shot; 0.5 to 10
    TemplateRef projectile;   // must carry a Bullet
    Ref<Transform> FirePos;   // the muzzle
    TemplateRef muzzleFlash;  // shown at FirePos, facing its forward, as the bullet leaves

    void Fire(Transform* transfo);
    // The same, for configured events that pass a scene object.
    void Fire(GameObject* target);
    // The delayed shot.
    void FireBullet();

    Transform* aimTarget() const { return tgt.Get(); }

    void Start() override;

  private:
    Animator* Anim();
    void ShowShot(Animator* a, const Transform& muzzle);

    Ref<Animator> anim;
    Ref<Transform> tgt;
};

}  // namespace kestra
