// The path follower: waypoint order, pause and resume, ends of one-way, looping and ping-pong
// paths, speed read at each build, constant speed and orientation, and the extension hooks.
#include <gmock/gmock.h>

#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/motion/PathFollower.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::ElementsAre;

namespace {

// A follower extended the way game code extends it: every hook writes to the journal.
class HookedFollower : public PathFollower {
  protected:
    void OnPathStart() override { Journal().push_back("OnPathStart"); }
    void OnWaypointReached(int i) override { Journal().push_back("OnWaypointReached " + std::to_string(i)); }
    void OnResume() override { Journal().push_back("OnResume"); }
    void OnPathEnd() override { Journal().push_back("OnPathEnd"); }
};

// Builds a scene with one path and one rider, and reads the outcome from the shared journal.
// Configured events, hooks and the rider's own lifecycle all write there, so a test can check
// their order relative to each other.
class PathFollowerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Load puts the type name into the scene's JSON, so the hooked type has to be registered
        // before a scene that uses it is loaded.
        Registry::Get().Component<HookedFollower>("HookedFollower").Base<PathFollower>();
    }
    // A rider whose follower reports to a Probe: "Count i Rider" per waypoint, "Ping Rider" at an end.
    // Waypoints along x at 0, 10, 20, 30 unless others are given; each has one content child.
    void Load(const std::string& loop, float speed, const std::string& type = "PathFollower",
              const std::string& waypoints = "[0,0,0] [10,0,0] [20,0,0] [30,0,0]") {
        std::string children;
        // Positions are split at whitespace, so each one must be written without blanks inside:
        // "[0,0,0] [10,0,0]" gives two waypoints, while "[0, 0, 0]" would break into three pieces
        // of invalid JSON.
        std::istringstream in(waypoints);
        std::string p;
        for (int i = 0; in >> p; ++i) {
            if (i) children += ",";
            children += R"({ "name": "W)" + std::to_string(i) + R"(", "transform": { "position": )" + p +
                        R"( }, "children": [ { "name": "Content)" + std::to_string(i) + R"(" } ] })";
        }
        WriteScene("S", R"({ "objects": [
          { "id": "path", "name": "Path", "children": [ )" +
                            children + R"( ] },
          { "id": "rider", "name": "Rider", "components": [
            { "type": "Probe" },
            { "type": ")" + type +
                            R"(", "path": { "ref": "path" }, "speed": )" + std::to_string(speed) +
                            R"(, "loopType": ")" + loop + R"(",
              "onWaypointReached": [ { "target": "rider", "component": "Probe", "method": "Count" } ],
              "onPathEnd": [ { "target": "rider", "component": "Probe", "method": "Ping" } ] } ] } ] })");
        MakeEngine();
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow("S", &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        rider = engine->world().Find("Rider");
        // Asking for the base class also finds a HookedFollower, so the tests use one pointer for
        // both types.
        follower = rider->GetComponent<PathFollower>();
        // Whatever loading wrote to the journal is dropped, so a test sees only what happens from
        // its own first call on.
        Journal().clear();
    }
    // Keeps entries that begin with Count, Ping or On. The last prefix lets through the follower's
    // hooks as well as lifecycle lines such as "OnDestroy Rider".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& j : Journal())
            if (j.rfind("Count", 0) == 0 || j.rfind("Ping", 0) == 0 || j.rfind("On", 0) == 0)
                out.push_back(j);
        return out;
    }
    // Adding 0.5 rounds to the nearest whole frame, as the cast alone would cut off: a product of
    // 53.999 would give 53 frames instead of 54.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    Vec3 At() const { return rider->transform().position(); }

    GameObject* rider = nullptr;
    PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, OneWayPathRaisesEachWaypointInOrderThenEndsOnce) {
    Load("Once", 10);
    EXPECT_FALSE(follower->HasMovement());
    follower->StartMove();
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider")) << "the first waypoint is reached at the start";
    EXPECT_TRUE(follower->IsPlaying());
    Seconds(1.5);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider"));
    EXPECT_NEAR(At().x, 15, 0.05);
    // By now 3.5 s have passed, enough for 35 units at speed 10, so the rider has run into the end
    // at 30 and must be held there.
    Seconds(2);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider", "Count 2 Rider", "Count 3 Rider",
                                      "Ping Rider"));
    EXPECT_TRUE(follower->HasMovement()) << "a finished one-way ride keeps its movement until stopped";
    EXPECT_FALSE(follower->IsPlaying());
    EXPECT_TRUE(follower->IsFinished());
    EXPECT_NEAR(At().x, 30, 1e-3);
    follower->Resume();
    Seconds(1);
    EXPECT_EQ(Events().size(), 5u) << "resuming a finished ride does nothing";
    follower->Stop();
    EXPECT_FALSE(follower->HasMovement());
}

TEST_F(PathFollowerTest, ALongFramePassesSeveralWaypointsInOrder) {
    Load("Once", 200);
    follower->StartMove();
    // One frame of 0.2 s at speed 200 covers 40 units, more than the whole 30 of the path. The
    // follower must raise the skipped waypoints one by one, not just the last.
    Frames(1, 0.2);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider", "Count 2 Rider", "Count 3 Rider",
                                      "Ping Rider"));
}

TEST_F(PathFollowerTest, PauseWithZeroHoldsAtTheWaypointUntilResumed) {
    Load("Once", 10);
    // The pause comes from inside the waypoint event, while the follower is still working through
    // that frame's movement. The rest of the frame's distance must be dropped, or the rider would
    // stop a little past 10.
    follower->onWaypointReached.AddListener([this](int i) {
        if (i == 1) follower->Pause(0);
    });
    follower->StartMove();
    Seconds(5);
    EXPECT_NEAR(At().x, 10, 1e-3) << "stopped exactly at the waypoint that paused it";
    EXPECT_TRUE(follower->HasMovement());
    EXPECT_FALSE(follower->IsPlaying());
    EXPECT_TRUE(follower->IsPaused());
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider"));
    follower->Resume();
    EXPECT_TRUE(follower->IsPlaying());
    Seconds(0.5);
    EXPECT_NEAR(At().x, 15, 0.05);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider")) << "waypoint 1 is not raised twice";
}

TEST_F(PathFollowerTest, TimedPauseResumesByItselfAndResumeCancelsIt) {
    Load("Once", 10);
    follower->StartMove();
    Seconds(0.5);
    follower->Pause(1);
    // The pause began at 5 units and lasts one second: after 0.9 s it still holds, and 0.2 s more
    // takes it past the end.
    Seconds(0.9);
    EXPECT_FALSE(follower->IsPlaying());
    EXPECT_NEAR(At().x, 5, 0.05);
    Seconds(0.2);
    EXPECT_TRUE(follower->IsPlaying()) << "resumed after one second";
    // A resume cancels the pending timed resume: a later pause with 0 then holds.
    follower->Pause(1);
    // No frame runs between these three calls. If the first pause's timer survived the resume, it
    // would end the open-ended pause during the three seconds that follow.
    follower->Resume();
    follower->Pause(0);
    Seconds(3);
    EXPECT_FALSE(follower->IsPlaying());
    // Timed pauses count game time.
    follower->Pause(0.5);
    // With the time scale at 0 two seconds of frames add nothing to the half-second pause. Once
    // the scale is back at 1, 0.6 s is enough to finish it. This pause also replaces the
    // open-ended one that was still holding.
    engine->time().timeScale = 0;
    Seconds(2);
    EXPECT_FALSE(follower->IsPlaying());
    engine->time().timeScale = 1;
    Seconds(0.6);
    EXPECT_TRUE(follower->IsPlaying());
}

TEST_F(PathFollowerTest, LoopGoesRoundAClosedCurveAndRestartsEachLap) {
    Load("Loop", 20, "PathFollower", "[0,0,0] [10,0,0] [10,0,10] [0,0,10]");
    follower->StartMove();
    float lap = follower->PathLength();
    // The straight sides add up to 40, and the curve's length is only bounded around that, so the
    // smoothing may change a little without breaking the test.
    EXPECT_GT(lap, 36);  // a smooth curve round a 10 x 10 square
    EXPECT_LT(lap, 44);
    // Running for 1.6 laps ends between waypoint 2, about half way round, and waypoint 3, about
    // three quarters round. Taking the time from the measured lap keeps this true whatever the
    // curve's exact length.
    Seconds(lap / 20 * 1.6);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider", "Count 2 Rider", "Count 3 Rider",
                                      "Ping Rider", "Count 0 Rider", "Count 1 Rider", "Count 2 Rider"));
    EXPECT_TRUE(follower->IsPlaying());
}

TEST_F(PathFollowerTest, PingPongTurnsAtBothEnds) {
    Load("PingPong", 20);
    follower->StartMove();
    Seconds(3.7);  // 30 there, 30 back, 14 out again
    // The turning waypoint is raised once, on arrival, followed by the end event; the way back
    // starts with its neighbour. Both ends behave alike, so waypoint 0 also comes before its Ping.
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider", "Count 2 Rider", "Count 3 Rider",
                                      "Ping Rider", "Count 2 Rider", "Count 1 Rider", "Count 0 Rider",
                                      "Ping Rider", "Count 1 Rider"));
    EXPECT_NEAR(At().x, 14, 0.3);
}

TEST_F(PathFollowerTest, SpeedIsReadWhenTheMovementIsBuilt) {
    Load("Loop", 10, "PathFollower", "[0,0,0] [10,0,0] [10,0,10] [0,0,10]");
    follower->StartMove();
    Seconds(1);
    follower->SetSpeed(40);
    float before = follower->DistanceTravelled();
    // Six frames are 0.1 s: 1 unit at the old speed of 10, but 4 units if the new speed of 40 took
    // hold at once.
    Frames(6);
    EXPECT_NEAR(follower->DistanceTravelled() - before, 1, 1e-3) << "the running lap keeps its speed";
    EXPECT_FLOAT_EQ(follower->CurrentSpeed(), 10);
    Journal().clear();
    // Steps until the lap's end event appears, which is the moment the next lap is built. A lap of
    // about 40 units at speed 10 takes some 4 s, so the limit of 600 frames, or 10 s, only stops a
    // follower that fails to loop.
    for (int i = 0; i < 600 && std::find(Journal().begin(), Journal().end(), "Ping Rider") == Journal().end();
         ++i)
        Frames(1);
    ASSERT_EQ(follower->CurrentWaypoint(), 0) << "a new lap has begun";
    before = follower->DistanceTravelled();
    Frames(6);
    EXPECT_NEAR(follower->DistanceTravelled() - before, 4, 1e-3)
        << "the next lap is built with the new speed";
    follower->SetSpeed(5);
    // Starting again in the middle of a lap builds a new movement, so speed 5 applies without
    // waiting for the lap to end: 0.5 units in six frames.
    follower->StartMove();
    before = follower->DistanceTravelled();
    Frames(6);
    EXPECT_NEAR(follower->DistanceTravelled() - before, 0.5, 1e-3) << "and so is a new start";
}

TEST_F(PathFollowerTest, MovesAtConstantSpeedThroughTheWaypointsFacingAlongThePath) {
    Load("Once", 6, "PathFollower", "[0,0,0] [10,0,5] [20,0,-5] [30,2,0]");
    std::vector<Vec3> atReach;
    // The position is taken inside the event, so the rider must already stand on the waypoint when
    // it is raised, not where the frame's movement will finally leave it.
    follower->onWaypointReached.AddListener([this, &atReach](int) { atReach.push_back(At()); });
    follower->StartMove();
    Vec3 last = At();
    float shortest = 1e9f, longest = 0;
    while (follower->IsPlaying()) {
        Frames(1);
        Vec3 now = At();
        float step = Distance(last, now);
        // The frame that reaches the end is left out: it covers just the remaining distance, which
        // would spoil the shortest step, and may be too short to give a heading.
        if (follower->IsPlaying()) {
            shortest = std::min(shortest, step);
            longest = std::max(longest, step);
            Vec3 heading = (now - last).Normalized();
            // A dot product of 0.995 allows about 5.7 degrees between the facing and the straight
            // line of the last step, which leaves room for the curve's bend within one frame.
            EXPECT_GT(rider->transform().forward().Dot(heading), 0.995f) << "facing along the path";
        }
        last = now;
    }
    // Speed 6 at 60 frames a second gives 0.1 per frame. The straight distance between two frames
    // is slightly less than the way along the curve, hence the tolerance.
    EXPECT_NEAR(shortest, 0.1f, 0.002f);
    EXPECT_NEAR(longest, 0.1f, 0.002f);
    ASSERT_EQ(atReach.size(), 4u);
    const Vec3 expected[] = {{0, 0, 0}, {10, 0, 5}, {20, 0, -5}, {30, 2, 0}};
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(atReach[i], expected[i]), 1e-3) << "waypoint " << i;
}

TEST_F(PathFollowerTest, HooksRunAtTheirPointsAfterTheConfiguredEvents) {
    Load("Once", 100, "HookedFollower", "[0,0,0] [1,0,0]");
    follower->StartMove();
    // Pausing and resuming before any frame runs puts OnResume between the two waypoints. The 0.1
    // s that follows allows 10 units on a path of length 1, so the end is reached as well.
    follower->Pause(0);
    follower->Resume();
    Seconds(0.1);
    EXPECT_THAT(Events(), ElementsAre("OnPathStart", "Count 0 Rider", "OnWaypointReached 0", "OnResume",
                                      "Count 1 Rider", "OnWaypointReached 1", "Ping Rider", "OnPathEnd"));
}

TEST_F(PathFollowerTest, AWaypointHookRunsEvenWhenTheEventPausedTheRide) {
    Load("Once", 10, "HookedFollower");
    follower->onWaypointReached.AddListener([this](int i) {
        if (i == 1) follower->Pause(0);
    });
    follower->StartMove();
    // Two seconds would carry an unpaused rider to 20, so a pause that failed would add waypoint 2
    // to the list.
    Seconds(2);
    EXPECT_THAT(Events(), ElementsAre("OnPathStart", "Count 0 Rider", "OnWaypointReached 0", "Count 1 Rider",
                                      "OnWaypointReached 1"));
    EXPECT_TRUE(follower->IsPaused());
}

TEST_F(PathFollowerTest, ARiderDestroyedByItsOwnEventStopsCleanly) {
    Load("Loop", 100);
    follower->onWaypointReached.AddListener([this](int i) {
        // The rider and its follower are gone before this call returns, so the follower must not
        // touch its own state afterwards, and the test must not use either pointer again.
        if (i == 2) engine->world().DestroyImmediate(rider);
    });
    follower->StartMove();
    // Thirty frames at speed 100 would cover 50 units, past waypoint 3 and the end of the lap, so
    // a follower that kept running would leave more entries.
    Frames(30);
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Count 1 Rider", "Count 2 Rider", "OnDisable Rider",
                                      "OnDestroy Rider"));
}

TEST_F(PathFollowerTest, WaypointsByIndexCarryTheirContent) {
    Load("Once", 10);
    ASSERT_EQ(follower->WaypointCount(), 4);
    Transform* w = follower->GetWaypoint(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->name, "W2");
    EXPECT_EQ(w->GetChild(0)->gameObject()->name, "Content2");
    EXPECT_EQ(follower->GetWaypoint(4), nullptr);
    EXPECT_EQ(follower->GetWaypoint(-1), nullptr);
}

TEST_F(PathFollowerTest, PathsTakenByCodeAndBadPathsAreReported) {
    Load("Once", 10);
    LogCapture log;
    // The first two attempts, with no path and with an empty one, raise no events. That is why the
    // list at the end holds just the entries from the single-waypoint path.
    follower->SetPath(nullptr);
    follower->StartMove();
    EXPECT_FALSE(follower->HasMovement());
    EXPECT_TRUE(log.Contains("PathFollower on 'Rider': no path to follow"));
    GameObject* empty = engine->world().CreateObject("Empty");
    follower->SetPath(empty);
    follower->StartMove();
    EXPECT_TRUE(log.Contains("PathFollower on 'Rider': path 'Empty' has no waypoints"));
    GameObject* single = engine->world().CreateObject("Single");
    engine->world().CreateObject("Only", &single->transform())->transform().SetPosition({3, 0, 0});
    // One waypoint cannot form a loop, so the ride is reported and over at once: the rider is put
    // on the waypoint at x = 3, which is raised and followed by the end event.
    follower->loopType = PathLoopType::Loop;
    follower->SetPath(single);
    follower->StartMove();
    EXPECT_TRUE(log.Contains("is too short to loop"));
    EXPECT_THAT(Events(), ElementsAre("Count 0 Rider", "Ping Rider"));
    EXPECT_NEAR(At().x, 3, 1e-4);
}

}  // namespace
