/*
 * Ties the names of the combat components, their fields and their callable methods to the C++
 * members behind them. Each chain starts from one type and adds its entries by string and member
 * pointer, so renaming a member leaves its string as it was. State that the components work out
 * while running, such as timers and current targets, is mostly left out.
 */
#include "game/RegisterGameTypes.h"
#include "game/combat/Bullet.h"
#include "game/combat/CameraKick.h"
#include "game/combat/CameraLookAt.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/EnemyLook.h"
#include "game/combat/FlyingBits.h"
#include "game/combat/LaunchProjectile.h"
#include "game/combat/ShortLivedEffect.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterCombatTypes() {
    auto& reg = Registry::Get();
    // sweepMask is not listed: LaunchProjectile sets it in code on each bullet it fires, along
    // with target. An enemy's bullet gets only target from EnemyFire and keeps the flightSpeed it
    // was created with.
    reg.Component<Bullet>("Bullet")
        .Field("target", &Bullet::target)
        .Field("speed", &Bullet::speed)
        .Field("HitTime", &Bullet::HitTime)
        .Field("flightSpeed", &Bullet::flightSpeed)
        .Field("audioClips", &Bullet::audioClips)
        .Field("impactEffect", &Bullet::impactEffect)
        .Field("tracerEffect", &Bullet::tracerEffect)
        .Field("hitEffect", &Bullet::hitEffect)
        .Field("missEffect", &Bullet::missEffect)
        .Method("resume", &Bullet::resume);
    // Fire is overloaded, so the cast is needed to choose one; the GameObject version accepts null
    // and passes it on as a missing target. EnemyFire also hands the string "FireBullet" to
    // Invoke, so keep the two spellings alike.
    reg.Component<EnemyFire>("EnemyFire")
        .Field("DoNotfire", &EnemyFire::DoNotfire)
        .Field("ShotDelay", &EnemyFire::ShotDelay)
        .Field("projectile", &EnemyFire::projectile)
        .Field("FirePos", &EnemyFire::FirePos)
        .Field("muzzleFlash", &EnemyFire::muzzleFlash)
        .Method("Fire", static_cast<void (EnemyFire::*)(GameObject*)>(&EnemyFire::Fire))
        .Method("FireBullet", &EnemyFire::FireBullet);
    // The target itself is private and has no field here; it is set through UpdateEndTransform,
    // which also resets the acquisition time.
    reg.Component<CameraLookAt>("CameraLookAt")
        .Field("smoothSpeed", &CameraLookAt::smoothSpeed)
        .Field("lerpTime", &CameraLookAt::lerpTime)
        .Method("UpdateEndTransform",
                static_cast<void (CameraLookAt::*)(GameObject*)>(&CameraLookAt::UpdateEndTransform));
    reg.Component<LaunchProjectile>("LaunchProjectile")
        .Field("projectile", &LaunchProjectile::projectile)
        .Field("Gun", &LaunchProjectile::Gun)
        .Field("cursor", &LaunchProjectile::cursor)
        .Field("cursorSpeed", &LaunchProjectile::cursorSpeed)
        .Field("spawnPoint", &LaunchProjectile::spawnPoint)
        .Field("BulletRange", &LaunchProjectile::BulletRange)
        .Field("IgnoreMe", &LaunchProjectile::IgnoreMe);
    reg.Component<ShortLivedEffect>("ShortLivedEffect")
        .Field("lifetime", &ShortLivedEffect::lifetime)
        .Field("startScale", &ShortLivedEffect::startScale)
        .Field("endScale", &ShortLivedEffect::endScale)
        .Field("detach", &ShortLivedEffect::detach);
    // The pieces are not listed, since Start gathers them from the object's children.
    reg.Component<FlyingBits>("FlyingBits")
        .Field("lifetime", &FlyingBits::lifetime)
        .Field("speed", &FlyingBits::speed)
        .Field("gravity", &FlyingBits::gravity)
        .Field("endScale", &FlyingBits::endScale);
    reg.Component<Tracer>("Tracer")
        .Field("to", &Tracer::to)
        .Field("width", &Tracer::width)
        .Field("lifetime", &Tracer::lifetime);
    // ModeLooks is a plain struct, not a component, so it is registered as a record; EnemyLook's
    // looks is a list of them.
    reg.Record<ModeLooks>("ModeLooks").Field("mode", &ModeLooks::mode).Field("models", &ModeLooks::models);
    reg.Component<EnemyLook>("EnemyLook").Field("looks", &EnemyLook::looks);
    reg.Component<CameraKick>("CameraKick")
        .Field("kickDegrees", &CameraKick::kickDegrees)
        .Field("kickTime", &CameraKick::kickTime)
        .Field("shakeDegrees", &CameraKick::shakeDegrees)
        .Field("shakeTime", &CameraKick::shakeTime)
        .Field("hitFlash", &CameraKick::hitFlash)
        .Field("flashColor", &CameraKick::flashColor)
        .Method("Kick", &CameraKick::Kick)
        .Method("Hit", &CameraKick::Hit);
}

}  // namespace kestra
