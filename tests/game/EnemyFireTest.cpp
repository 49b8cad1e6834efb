// Enemy fire: the turn toward the player's rig, the "Shoot" trigger, the delayed shot at where
// the player's hit point is when it comes due, and the shots that never come.
#include <gmock/gmock.h>

#include "CombatFixture.h"
#include "game/combat/EnemyFire.h"
#include "platform/core/Registry.h"

namespace kestra::test {
namespace {

// Drives an enemy's fire component through simulated time and checks when its bullets appear,
// where they start and what they aim at. Each test starts from the same small scene: a rig ten
// units behind the enemy, a hit point on that rig, and an enemy with a muzzle and a bullet
// template. A test calls Fire, lets game time pass with Seconds, then looks the bullets up in the
// world through Shots. Checks just before and just after the due time pin down the delay.
class EnemyFireTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        rig_ = world().CreateObject("Rig");
        rig_->transform().SetPosition({0, 0, -10});
        hit_ = world().CreateObject("Hit point");
        hit_->transform().SetParent(&rig_->transform(), false);
        // One unit above the root, so aiming at the hit point (y 1) can be told from aiming at the
        // rig (y 0).
        hit_->transform().SetLocalPosition({0, 1, 0});

        enemy_ = MakeEnemy("Enemy", {0, 0, 0});
        GameObject* muzzle = world().CreateObject("Muzzle");
        muzzle->transform().SetParent(&enemy_->transform(), false);
        // One unit ahead of the enemy: once it has turned to face -z, the muzzle is at z -1.
        muzzle->transform().SetLocalPosition({0, 0, 1});
        fire_ = enemy_->AddComponent<EnemyFire>();
        fire_->projectile = LoadTemplate("Combat/SlowBullet");
        fire_->FirePos = &muzzle->transform();
        Frames(1);
    }
    // Searches the world by object name on each call, so a vector taken earlier does not show
    // later bullets.
    std::vector<Bullet*> Shots() {
        std::vector<Bullet*> out;
        for (GameObject* o : Named("Slow bullet")) out.push_back(o->GetComponent<Bullet>());
        return out;
    }
    GameObject* rig_ = nullptr;
    GameObject* hit_ = nullptr;
    GameObject* enemy_ = nullptr;
    EnemyFire* fire_ = nullptr;
};

TEST_F(EnemyFireTest, TurnsToTheRigShootsAndFiresAtTheHitPoint22SecondsLater) {
    fire_->Fire(&hit_->transform());
    // Read before any frame runs, so the turn has to happen inside Fire. Facing the hit point
    // instead of the root would tilt forward.y to about 0.1.
    Vec3 forward = enemy_->transform().forward();
    EXPECT_NEAR(forward.z, -1, 1e-4) << "looks at the rig's root, level with it";
    EXPECT_NEAR(forward.y, 0, 1e-4);
    Frames(1);
    EXPECT_TRUE(enemy_->GetComponent<Animator>()->IsInState("Shoot"));

    rig_->transform().SetPosition({2, 0, -10});  // the ride moves on while the enemy aims
    Seconds(2.0);
    EXPECT_TRUE(Shots().empty());
    Seconds(0.3);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    // The rig's new place (2, 0, -10) plus the local offset (0, 1, 0) gives (2, 1, -10); an aim
    // stored at the call would still have x 0.
    Vec3 aim = shots[0]->target;
    EXPECT_NEAR(aim.x, 2, 1e-4) << "where the hit point is when the shot comes due";
    EXPECT_NEAR(aim.y, 1, 1e-4) << "the hit point itself, not the rig's root";
    EXPECT_NEAR(aim.z, -10, 1e-4);
    Vec3 at = shots[0]->transform()->position();
    EXPECT_NEAR(at.z, -1, 1e-4) << "made at the muzzle";
    // The enemy faces a yaw of 180 degrees by now, so a bullet that took over its rotation would
    // be 90 degrees off.
    EXPECT_LT(Angle(shots[0]->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.01f)
        << "with the template's own rotation";
}

TEST_F(EnemyFireTest, AnEnemyKilledBeforeTheDelayNeverFires) {
    fire_->Fire(&hit_->transform());
    Seconds(1.0);
    enemy_->GetComponent<Animator>()->SetTrigger("Death");
    Seconds(3.0);
    EXPECT_TRUE(Shots().empty());
}

TEST_F(EnemyFireTest, AnEnemyKilledAfterItFiredDoesNotRecallItsBullet) {
    fire_->Fire(&hit_->transform());
    // Past the 2.2 s delay, so the bullet exists before the death trigger is set.
    Seconds(2.5);
    enemy_->GetComponent<Animator>()->SetTrigger("Death");
    Seconds(1.0);
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(EnemyFireTest, DoNotfireStillShootsButAimsAtNothing) {
    // The flag leaves the turn, the delay and the bullet as they are; only the target is not set.
    fire_->DoNotfire = true;
    fire_->Fire(&hit_->transform());
    EXPECT_NEAR(enemy_->transform().forward().z, -1, 1e-4);
    Seconds(2.5);
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0]->target.Length(), 0) << "keeps the target it was made with";
}

TEST_F(EnemyFireTest, EachCallFiresItsOwnShotAtTheLastTarget) {
    GameObject* other = world().CreateObject("Other");
    other->transform().SetPosition({-3, 0, -5});
    fire_->Fire(&hit_->transform());
    Seconds(1.0);
    // The calls share one aim but keep separate delays: shots come due at 2.2 s and 3.2 s, so one
    // exists at 2.5 s and two at 3.5 s.
    fire_->Fire(&other->transform());
    Seconds(1.5);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_NEAR(Shots()[0]->target.x, -3, 1e-4) << "the second call overwrote the aim";
    Seconds(1.0);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(EnemyFireTest, FireAndFireBulletAreReachableByName) {
    // The argument is a game object although Fire takes a transform; the call by name has to
    // convert it.
    ASSERT_TRUE(CallMethod(fire_, "Fire", Arg{Ref<GameObject>(hit_)}));
    EXPECT_EQ(fire_->aimTarget(), &hit_->transform());
    EXPECT_TRUE(fire_->IsInvoking("FireBullet"));
    ASSERT_TRUE(CallMethod(fire_, "FireBullet"));
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(EnemyFireTest, AMissingMuzzleIsReportedAndNothingIsMade) {
    fire_->FirePos = nullptr;
    fire_->Fire(&hit_->transform());
    Seconds(2.5);
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(log_.Contains("EnemyFire on Enemy has no FirePos"));
}

struct DelayCase {
    float ShotDelay;
    double firesAfter;  // seconds
    bool warned;
};

class EnemyFireDelay : public EnemyFireTest, public ::testing::WithParamInterface<DelayCase> {};

// A level makes its gunmen quicker or slower; a delay outside 0.5 to 10 s is a content mistake
// that falls back to 2.2 s and says so.
TEST_P(EnemyFireDelay, TheShotComesAfterTheGunmansOwnDelay) {
    const DelayCase& c = GetParam();
    fire_->ShotDelay = c.ShotDelay;
    // Opened before Fire so that a warning logged during the call is caught.
    LogCapture log;
    fire_->Fire(&hit_->transform());
    Seconds(c.firesAfter - 0.1);
    EXPECT_TRUE(Shots().empty());
    Seconds(0.2);
    EXPECT_EQ(Shots().size(), 1u);
    EXPECT_EQ(log.Contains("is outside 0.5 to 10 s; 2.2 s is used"), c.warned);
}

// 0.5 is the lowest delay accepted as it stands; 0.1, -3 and 50 each warn and fire at 2.2 s.
INSTANTIATE_TEST_SUITE_P(Delays, EnemyFireDelay,
                         ::testing::Values(DelayCase{1.2f, 1.2, false}, DelayCase{4, 4, false},
                                           DelayCase{0.5f, 0.5, false}, DelayCase{0.1f, 2.2, true},
                                           DelayCase{-3, 2.2, true}, DelayCase{50, 2.2, true}));

}  // namespace
}  // namespace kestra::test
