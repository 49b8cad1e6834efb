#include "game/combat/EnemyFire.h"

#include "game/combat/Bullet.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/motion/Animator.h"
#include "platform/render/ModelRenderer.h"

namespace kestra {

namespace {
constexpr float kMinShotDelay = 0.5f;
constexpr float kMaxShotDelay = 10;
}  // namespace

void EnemyFire::Start() {
    anim = gameObject()->GetComponent<Animator>();
}

Animator* EnemyFire::Anim() {
    if (!anim.Get()) anim = gameObject()->GetComponent<Animator>();
    return anim.Get();
}

void EnemyFire::Fire(Transform* transfo) {
    if (!transfo) {
        Log::Warning("EnemyFire on " + gameObject()->name + ": Fire was given no target");
        return;
    }
    transform()->LookAt(transfo->root()->position(), Vec3::Up());
    if (Animator* a = Anim()) a->SetTrigger("Shoot");
    tgt = transfo;
    float delay = ShotDelay;
    if (!(delay >= kMinShotDelay && delay <= kMaxShotDelay)) {
        Log::Warning("EnemyFire on " + gameObject()->name + ": ShotDelay " + std::to_string(ShotDelay) +
                     " is outside 0.5 to 10 s; 2.2 s is used");
        delay = 2.2f;
    }
    Invoke("FireBullet", delay);
}

void EnemyFire::Fire(GameObject* target) {
    Fire(target ? &target->transform() : nullptr);
}

void EnemyFire::FireBullet() {
    Animator* a = Anim();
    if (a && a->GetCurrentAnimatorStateInfo(0).IsName("Death")) return;
    Transform* muzzle = FirePos.Get();
    if (!muzzle) {
        Log::Error("EnemyFire on " + gameObject()->name + " has no FirePos");
        return;
    }
    GameObject* shot = Instantiate(projectile, muzzle->position());
    if (!shot) {
        Log::Error("EnemyFire on " + gameObject()->name + " has no projectile");
        return;
    }
    ShowShot(a, *muzzle);
    if (DoNotfire) return;
    auto* bullet = shot->GetComponent<Bullet>();
    if (!bullet) {
        Log::Error("EnemyFire on " + gameObject()->name + ": projectile " + shot->name + " has no Bullet");
        return;
    }
    if (Transform* aim = tgt.Get()) bullet->target = aim->position();
}

void EnemyFire::ShowShot(Animator* a, const Transform& muzzle) {
    // Along the barrel: the muzzle's forward is the way the gun points.
    if (muzzleFlash) Instantiate(muzzleFlash, muzzle.position(), muzzle.rotation());
    // The recoil. An animator authored with a transition on "Fire" shows it; the shot is a
    // moment, so a state that cannot take it now does not keep it for later.
    if (a && a->UsesTrigger("Fire")) {
        a->SetTrigger("Fire");
        a->ResetTrigger("Fire");
        return;
    }
    // Without one, the figure plays its clip by itself, where its model has one.
    for (ModelRenderer* figure : gameObject()->GetComponentsInChildren<ModelRenderer>())
        if (figure->model && figure->model.asset->FindClip("Fire")) figure->Play("Fire");
}

}  // namespace kestra
