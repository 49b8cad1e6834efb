// The ride's additions to the path follower: the look-ahead at every waypoint passed, the speed
// value chosen by what is looked at, the last waypoint, and the end of a one-way ride.
#include <gmock/gmock.h>

#include "RideFixture.h"

namespace kestra::test {
namespace {

class RidePathFollowerTest : public RideFixture {};

TEST_F(RidePathFollowerTest, StartUpFindsTheCamera) {
    Build("-----");
    EXPECT_EQ(ride_->CameraLookAtTarget.Get(), camera_);
}

struct LookAhead {
    double at;           // seconds after the start
    const char* target;  // what the camera looks at then
    float speed;         // the follower's speed value then
};

TEST_F(RidePathFollowerTest, EachWaypointPassedPointsTheCameraAtTheNextOnesContent) {
    Build("-P-E-");
    Go();
    const LookAhead table[] = {
        {0.1, "Prop 1", 3},   // waypoint 0 passed: waypoint 1 holds a prop
        {1.1, "W2", 3},       // waypoint 2 is empty: looked at itself
        {2.1, "Enemy 3", 5},  // an enemy ahead
        {3.5, "Enemy 3", 5},  // held at waypoint 3: the camera stays on the enemy
    };
    double now = 0;
    for (const auto& row : table) {
        Run(row.at - now);
        now = row.at;
        ASSERT_NE(camera_->lookTarget(), nullptr);
        EXPECT_EQ(camera_->lookTarget()->gameObject()->name, row.target) << "at " << row.at << " s";
        EXPECT_FLOAT_EQ(ride_->speed, row.speed) << "at " << row.at << " s";
        EXPECT_FLOAT_EQ(ride_->CurrentSpeed(), kRideSpeed) << "the running movement keeps its speed";
    }
    EXPECT_TRUE(ride_->IsPaused());
    EXPECT_EQ(ride_->NextTarget.Get(), Waypoint(4));
}

TEST_F(RidePathFollowerTest, AResumeWithoutAHoldLeavesTheCameraAlone) {
    Build("-P---");
    Go();
    Run(0.5);
    ride_->Pause(0);
    camera_->UpdateEndTransform(&Content(1)->transform());
    ride_->NextTarget = Waypoint(3);
    ride_->Resume();
    EXPECT_EQ(camera_->lookTarget(), &Content(1)->transform());
}

TEST_F(RidePathFollowerTest, TheEndOfAOneWayRideCompletesOneTaskAndKeepsTheLastTarget) {
    Build("-----");
    Go();
    Run(3.5);
    EXPECT_EQ(camera_->lookTarget(), Waypoint(4));
    Run(1.0);
    EXPECT_EQ(camera_->lookTarget(), Waypoint(4)) << "nothing lies beyond the last waypoint";
    EXPECT_EQ(ride_->NextTarget.Get(), Waypoint(4));
    EXPECT_FALSE(ride_->HasMovement()) << "the movement is dropped";
    EXPECT_EQ(log_.Count("Completed"), 1);
    EXPECT_EQ(log_.Count("done"), 1);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    Run(2.0);
    EXPECT_EQ(log_.Count("Completed"), 1);
}

TEST_F(RidePathFollowerTest, ALoopingRideCompletesNothing) {
    Build("-----", PathLoopType::Loop);
    Go();
    Run(12);
    EXPECT_TRUE(ride_->IsPlaying());
    EXPECT_EQ(log_.Count("Completed"), 0);
    EXPECT_EQ(GameManager::Instance().Objectives, 3);
}

}  // namespace
}  // namespace kestra::test
