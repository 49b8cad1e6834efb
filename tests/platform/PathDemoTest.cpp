// The PathDemo scene of the built-in content: a looping ride past objects that writes every
// waypoint, ray target and trigger to the log.
#include <gmock/gmock.h>

#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/motion/Animator.h"
#include "platform/motion/PathFollower.h"

using namespace kestra;
using namespace kestra::test;

TEST(PathDemoTest, TwentySecondsOfTheRideLogEveryKindOfEvent) {
    RegisterTestTypes();
    EngineOptions o;
    // The demo is read from the real content folder, so editing that scene can break the counts
    // below.
    o.contentDir = KESTRA_CONTENT_DIR;
    TempDir data;
    o.dataDir = data.path();
    Engine engine(o);
    std::vector<std::string> errors;
    ASSERT_TRUE(engine.scenes().LoadSceneNow("PathDemo", &errors));
    ASSERT_TRUE(errors.empty()) << errors.front();
    // Capturing starts once the scene has loaded, so the counts below cover the ride alone.
    LogCapture log;
    Animator* sentinel = engine.world().Find("Sentinel")->GetComponent<Animator>();
    bool sentinelShot = false;
    for (int i = 0; i < 20 * 60; ++i) {
        engine.Step(1.0 / 60);
        // The flag latches: the Shoot state may be over long before the last frame, so it has to
        // be sampled after every step.
        sentinelShot = sentinelShot || sentinel->IsInState("Shoot");
    }
    for (int w = 0; w < 5; ++w)
        EXPECT_TRUE(log.Contains("RideProbe: waypoint " + std::to_string(w) + " reached")) << w;
    // The 1200 steps make 20 s. With a lap of about 15 s the first end falls inside the run and a
    // second, near 30 s, does not; a longer run or a faster ride would change these exact counts.
    EXPECT_EQ(log.Count("RideProbe: end of path"), 1) << "one lap of about 15 s";
    EXPECT_EQ(log.Count("RideProbe: entered trigger 'Gate'"), 1);
    EXPECT_EQ(log.Count("RideProbe: left trigger 'Gate'"), 1);
    EXPECT_TRUE(log.Contains("RideProbe: ray hits 'Pillar A'"));
    EXPECT_TRUE(log.Contains("RideProbe: ray hits 'Sentinel Body'"));
    EXPECT_FALSE(log.Contains("RideProbe: contact with"))
        << "the ride passes the objects without touching them";
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0);
    EXPECT_TRUE(sentinelShot) << "the gate's trigger made the sentinel recoil";
    EXPECT_TRUE(engine.world().Find("Rider")->GetComponent<PathFollower>()->IsPlaying());
}
