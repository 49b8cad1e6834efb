#include "game/RegisterGameTypes.h"
#include "game/combat/Bullet.h"
#include "game/combat/CameraLookAt.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/LaunchProjectile.h"
#include "game/combat/ShortLivedEffect.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterCombatTypes() {
    auto& reg = Registry::Get();
    reg.Component<Bullet>("Bullet")
        .Field("target", &Bullet::target)
        .Field("speed", &Bullet::speed)
        .Field("HitTime", &Bullet::HitTime)
        .Field("audioClips", &Bullet::audioClips)
        .Field("impactEffect", &Bullet::impactEffect)
        .Method("resume", &Bullet::resume);
    reg.Component<EnemyFire>("EnemyFire")
        .Field("DoNotfire", &EnemyFire::DoNotfire)
        .Field("ShotDelay", &EnemyFire::ShotDelay)
        .Field("projectile", &EnemyFire::projectile)
        .Field("FirePos", &EnemyFire::FirePos)
        .Method("Fire", static_cast<void (EnemyFire::*)(GameObject*)>(&EnemyFire::Fire))
        .Method("FireBullet", &EnemyFire::FireBullet);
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
}

}  // namespace kestra
