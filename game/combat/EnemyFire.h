// An enemy's shot: Fire turns the enemy toward the root of the given transform, plays the
// animator trigger "Shoot" and fires one bullet from FirePos ShotDelay seconds later (2.2 unless
// the level makes its gunman quicker or slower; "FireBullet"), at
// where the given transform is then, unless the enemy is in its "Death" state by that time.
// With DoNotfire the bullet is still made but keeps the target it was created with.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

class Animator;

class EnemyFire : public Component {
  public:
    bool DoNotfire = false;
    float ShotDelay = 2.2f;  // seconds from raising the gun to the shot; 0.5 to 10
    TemplateRef projectile;  // must carry a Bullet
    Ref<Transform> FirePos;  // the muzzle

    void Fire(Transform* transfo);
    // The same, for configured events that pass a scene object.
    void Fire(GameObject* target);
    // The delayed shot.
    void FireBullet();

    Transform* aimTarget() const { return tgt.Get(); }

    void Start() override;

  private:
    Animator* Anim();

    Ref<Animator> anim;
    Ref<Transform> tgt;
};

}  // namespace kestra
