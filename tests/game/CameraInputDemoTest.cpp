// Ride encounters: the hold at an enemy's waypoint, the two resumes after a kill, the Up-arrow
// release, kills that come early or hit another enemy, and waypoints that hold no enemy.
#include <gmock/gmock.h>

#include "RideFixture.h"
#include "platform/input/Input.h"

namespace kestra::test {
namespace {

class CameraInputDemoTest : public RideFixture {};

TEST_F(CameraInputDemoTest, AnEnemyWaypointHoldsTheRideWithTheCameraOnTheEnemyWhichFires) {
    Build("-E---");
    Go();
    RunUntilHeld();
    ASSERT_TRUE(ride_->IsPaused());
    EXPECT_NEAR(rider_->transform().position().x, 10, 1e-3);
    EXPECT_TRUE(ride_->Enemy);
    EXPECT_EQ(demo_->heldEnemy(), &Content(1)->transform());
    EXPECT_EQ(camera_->lookTarget(), &Content(1)->transform()) << "acquired when waypoint 0 was passed";
    EXPECT_EQ(ride_->NextTarget.Get(), Waypoint(2)) << "an empty waypoint is looked at itself";
    EXPECT_TRUE(Content(1)->GetComponent<EnemyFire>()->IsInvoking("FireBullet"));
    EXPECT_EQ(Content(1)->GetComponent<EnemyFire>()->aimTarget(), &hitPos_->transform());

    Run(2.0);
    EXPECT_TRUE(ride_->IsPaused()) << "nothing releases a hold but a resume";
    EXPECT_EQ(SlowShots(), 0);
    Run(0.3);
    EXPECT_EQ(SlowShots(), 1) << "the enemy's shot 2.2 s after it was told to fire";
}

TEST_F(CameraInputDemoTest, AKillOfTheHeldEnemyResumesAfterTheBulletsDelayAndTheControllersLater) {
    Build("-E---");
    Go();
    RunUntilHeld();
    ShootAt(1);
    ASSERT_EQ(Content(1)->tag, "Untagged");
    EXPECT_EQ(log_.Count("resumed"), 1);
    EXPECT_EQ(demo_->heldEnemy(), nullptr);
    EXPECT_TRUE(demo_->IsInvoking("resume"));

    Run(1.3);
    EXPECT_TRUE(ride_->IsPaused()) << "the bullet's resume comes 1.5 s after the hit";
    Run(0.2);
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_FALSE(ride_->Enemy);
    EXPECT_EQ(camera_->lookTarget(), Waypoint(2)) << "turned to what lies ahead";
    EXPECT_TRUE(demo_->IsInvoking("resume")) << "the controller's own resume is still to come";

    Run(1.1);
    EXPECT_FALSE(demo_->IsInvoking("resume"));
    EXPECT_TRUE(ride_->IsPlaying()) << "the second resume finds the ride moving";
    EXPECT_EQ(log_.Count("resumed"), 1);
    EXPECT_EQ(SlowShots(), 0) << "a dead enemy does not fire";
}

TEST_F(CameraInputDemoTest, TheUpArrowReleasesAHeldRideAtOnceButTheEnemyStillFires) {
    Build("-E---");
    Go();
    RunUntilHeld();
    InputState& in = engine_->Service<InputState>();
    in.QueueKey(KeyCode::UpArrow, true);
    Frames(1, kDt);
    in.QueueKey(KeyCode::UpArrow, false);
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_FALSE(ride_->Enemy);
    EXPECT_EQ(camera_->lookTarget(), Waypoint(2));
    EXPECT_EQ(demo_->heldEnemy(), &Content(1)->transform()) << "the enemy is alive: still held";
    EXPECT_EQ(log_.Count("resumed"), 0);
    Run(2.2);
    EXPECT_EQ(SlowShots(), 1);
}

TEST_F(CameraInputDemoTest, APropNeitherStopsTheRideNorDropsTheHeldEnemyAnEmptyWaypointDoes) {
    Build("-EP--");
    Go();
    RunUntilHeld();
    ride_->Resume();  // released without a kill: the enemy is still the held one
    Run(1.0);         // at waypoint 2, the prop
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_NEAR(rider_->transform().position().x, 20, 0.6);
    EXPECT_EQ(demo_->heldEnemy(), &Content(1)->transform());
    Run(1.0);  // waypoint 3 has no children
    EXPECT_EQ(demo_->heldEnemy(), nullptr);
    EXPECT_TRUE(ride_->IsPlaying());
}

TEST_F(CameraInputDemoTest, AnEnemyShotBeforeTheRideReachesItNeverStopsIt) {
    Build("--E--");
    Go();
    Run(0.5);
    ShootAt(2);
    Run(2.0);  // past waypoint 2 and past the bullet's resume
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_GT(rider_->transform().position().x, 20);
    EXPECT_FALSE(ride_->Enemy);
    EXPECT_EQ(log_.Count("resumed"), 0);
}

TEST_F(CameraInputDemoTest, KillingAnotherEnemyReleasesTheHoldWithTheHeldEnemyStillDueToFire) {
    Build("-E-E-");
    Go();
    RunUntilHeld();
    ShootAt(3);
    EXPECT_EQ(log_.Count("resumed"), 0) << "the held enemy still carries its tag";
    Run(1.5);
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_FALSE(ride_->Enemy);
    Run(0.8);
    EXPECT_EQ(SlowShots(), 1) << "the held enemy fires all the same";
}

// The controller's own resume comes 2.5 s after it notices a kill; by then a quick ride may
// already be held by the next gunman, and that hold is his: the late resume leaves it alone.
TEST_F(CameraInputDemoTest, TheControllersLateResumeLeavesAHoldThatCameSoonAfterTheKill) {
    Build("-EE--");
    ride_->SetSpeed(25);  // 0.4 s from one waypoint to the next
    Go();
    RunUntilHeld();
    ShootAt(1);  // noticed in the frame after the hit; the controller resumes 2.5 s after that
    Run(1.6);
    EXPECT_TRUE(ride_->IsPlaying()) << "the bullet's resume, 1.5 s after the hit";
    EXPECT_EQ(camera_->lookTarget(), &Content(2)->transform()) << "turned to the next enemy";
    Run(0.6);
    ASSERT_TRUE(ride_->IsPaused()) << "held at the second enemy";
    EXPECT_TRUE(ride_->Enemy);
    EXPECT_EQ(demo_->heldEnemy(), &Content(2)->transform());
    Run(0.6);
    EXPECT_TRUE(ride_->IsPaused()) << "still held: the second enemy is alive";
    EXPECT_EQ(Content(2)->tag, "Enemy");
    ShootAt(2);
    Run(1.6);
    EXPECT_TRUE(ride_->IsPlaying()) << "his own fall releases it";
}

TEST_F(CameraInputDemoTest, AnEnemyWithoutEnemyFireDoesNotStopTheRide) {
    Build("-N---");
    Go();
    Run(1.5);
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_FALSE(ride_->Enemy);
    EXPECT_TRUE(log_.Contains("Enemy 1 at waypoint 1 has no EnemyFire"));
}

}  // namespace
}  // namespace kestra::test
