// The combat components as the scenes author them: every configured field by its name, and the
// operations that events and delayed calls reach by name.
#include <gmock/gmock.h>

#include "CombatFixture.h"
#include "game/combat/CameraLookAt.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/LaunchProjectile.h"
#include "platform/core/Registry.h"

namespace kestra::test {
namespace {

class CombatContentTest : public CombatFixture {};

// The JSON keys are the contract with the scene files, odd spellings such as "DoNotfire" included:
// renaming one in the code breaks each scene that uses it. Each component gets values that are
// checked one by one after loading.
TEST_F(CombatContentTest, FieldsLoadByTheirNames) {
    WriteScene("Fight", R"({ "objects": [
      { "id": "gun", "name": "Gun" }, { "id": "cursor", "name": "Cursor" }, { "id": "spawn", "name": "Spawn" },
      { "name": "Rig", "components": [ { "type": "LaunchProjectile", "projectile": "Combat/TestBullet",
          "Gun": { "ref": "gun" }, "cursor": { "ref": "cursor" }, "cursorSpeed": 4, "spawnPoint": { "ref": "spawn" },
          "BulletRange": 50, "IgnoreMe": 36 } ] },
      { "name": "Camera", "components": [ { "type": "CameraLookAt", "smoothSpeed": 0.5, "lerpTime": 2 } ] },
      { "name": "Enemy", "components": [ { "type": "EnemyFire", "DoNotfire": true, "projectile": "Combat/TestBullet",
          "FirePos": { "ref": "spawn" } } ] },
      { "name": "Shot", "components": [ { "type": "Bullet", "target": [1, 2, 3], "speed": 7, "HitTime": 0.5,
          "audioClips": ["hit", "hit"], "impactEffect": "Combat/Blood" } ] } ] })");
    StartEngine();
    Load("Fight");

    auto* l = Find("Rig")->GetComponent<LaunchProjectile>();
    EXPECT_TRUE(l->projectile.asset);
    // References go by the "id" in the scene, not by the object's name. The field's type decides
    // what arrives: Gun receives the object itself, while cursor and spawnPoint receive its
    // transform.
    EXPECT_EQ(l->Gun.Get(), Find("Gun"));
    EXPECT_EQ(l->cursor.Get(), &Find("Cursor")->transform());
    EXPECT_EQ(l->spawnPoint.Get(), &Find("Spawn")->transform());
    EXPECT_FLOAT_EQ(l->cursorSpeed, 4);
    EXPECT_FLOAT_EQ(l->BulletRange, 50);
    EXPECT_EQ(l->IgnoreMe, 36);

    auto* c = Find("Camera")->GetComponent<CameraLookAt>();
    EXPECT_FLOAT_EQ(c->smoothSpeed, 0.5f);
    // Differs from the 1 s that an unconfigured camera takes, so a key that was ignored would be
    // noticed; HitTime below differs from its default of 0.3 in the same way.
    EXPECT_FLOAT_EQ(c->lerpTime, 2);

    auto* e = Find("Enemy")->GetComponent<EnemyFire>();
    EXPECT_TRUE(e->DoNotfire);
    EXPECT_TRUE(e->projectile.asset);
    EXPECT_EQ(e->FirePos.Get(), &Find("Spawn")->transform());

    auto* b = Find("Shot")->GetComponent<Bullet>();
    EXPECT_FLOAT_EQ(b->target.y, 2);
    EXPECT_FLOAT_EQ(b->speed, 7);
    EXPECT_FLOAT_EQ(b->HitTime, 0.5f);
    // The same clip is listed twice and both entries count, so duplicates are kept.
    EXPECT_EQ(b->audioClips.size(), 2u);
    EXPECT_TRUE(b->impactEffect.asset);
}

TEST_F(CombatContentTest, UpdateEndTransformIsReachableByName) {
    auto* look = Make<CameraLookAt>("Camera");
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 5});
    // The argument is a reference to the object, though a direct call passes its transform; the
    // call by name has to convert it, as the next check shows. No frame runs afterwards, so the
    // acquisition time is still zero.
    ASSERT_TRUE(CallMethod(look, "UpdateEndTransform", Arg{Ref<GameObject>(enemy)}));
    EXPECT_EQ(look->lookTarget(), &enemy->transform());
    EXPECT_FLOAT_EQ(look->acquisitionTime(), 0);
}

}  // namespace
}  // namespace kestra::test
