// Delayed and repeating calls by name and routines, against stepped time at time scale 1 and 0.
#include <gmock/gmock.h>

#include "TestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/time/AsyncOperation.h"
#include "platform/time/Scheduler.h"

using namespace kestra;
using namespace kestra::test;

namespace {
// Runs coroutines and delayed calls on an object and reads what they leave behind after a known
// number of steps. Timed's routines append to its log around their waits, and the Probe beside it
// counts the calls made by name. A step moves real time on by this 0.1 s and game time by that
// times the time scale, so a delay such as 0.25 falls between two steps and does not hang on
// rounding.
constexpr double kDt = 0.1;

class Timed : public Component {
  public:
    std::vector<std::string> log;
    Routine GameWait(double s) {
        log.push_back("begin");
        co_await Seconds(s);
        // frameCount is 0 in the first step, so the number logged is one less than the steps taken
        // since the engine was made.
        log.push_back("game " + std::to_string(Engine::Get().time().frameCount));
    }
    Routine RealWait(double s) {
        co_await RealSeconds(s);
        log.push_back("real " + std::to_string(Engine::Get().time().frameCount));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            log.push_back("frame " + std::to_string(Engine::Get().time().frameCount));
        }
    }
    Routine Inner() {
        co_await NextFrame();
        log.push_back("inner");
    }
    Routine Outer() {
        log.push_back("outer begin");
        co_await Inner();
        log.push_back("outer end");
    }
    // Taken by value: the coroutine keeps its own copy of the pointer, which holds the operation
    // alive while the routine waits on it.
    Routine Op(std::shared_ptr<AsyncOperation> op) {
        co_await op;
        log.push_back("op done");
    }
    Routine SelfStopping() {
        co_await NextFrame();
        // The routine is itself among those stopped, so its frame must outlive this call; it ends
        // at the wait below.
        StopAllCoroutines();
        log.push_back("after stop");  // the routine goes on until its next wait
        co_await NextFrame();
        log.push_back("never");
    }
    struct Guard {
        std::vector<std::string>* log;
        // Runs when the coroutine's frame is destroyed, even while suspended, which is how a test
        // sees that an ended routine released its locals.
        ~Guard() { log->push_back("cleaned"); }
    };
    Routine Guarded() {
        Guard g{&log};
        // Far longer than the tests step, so the entry comes from the routine being ended early.
        co_await Seconds(100);
    }
};
}  // namespace

class SchedulerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Registry::Get().Component<Timed>("Timed");
        MakeEngine();
        obj = engine->world().CreateObject("Obj");
        probe = obj->AddComponent<Probe>();
        timed = obj->AddComponent<Timed>();
    }
    void Step(int n = 1) { Frames(n, kDt); }
    GameObject* obj = nullptr;
    Probe* probe = nullptr;
    Timed* timed = nullptr;
};

TEST_F(SchedulerTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsGoOn) {
    timed->StartCoroutine(timed->GameWait(0.25));
    timed->StartCoroutine(timed->RealWait(0.25));
    engine->time().timeScale = 0;
    Step(10);
    // The 0.25 s of real time are up on the third step (0.1, 0.2, 0.3), which is frame 2.
    EXPECT_THAT(timed->log, ::testing::ElementsAre("begin", "real 2"));
    engine->time().timeScale = 1;
    Step(3);
    // The ten steps took frames 0 to 9; game time then reaches 0.3 in frame 12, the third at scale
    // 1.
    EXPECT_EQ(timed->log.back(), "game 12");
}

TEST_F(SchedulerTest, NextFrameResumesOncePerFrame) {
    // Uses up frame 0, so the first resume is in frame 1; of the four steps that follow, the last
    // finds the routine already ended.
    Step();
    timed->StartCoroutine(timed->Frames());
    Step(4);
    EXPECT_THAT(timed->log, ::testing::ElementsAre("frame 1", "frame 2", "frame 3"));
    EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, NestedRoutineRunsToItsEndBeforeTheCallerGoesOn) {
    timed->StartCoroutine(timed->Outer());
    // Logged before any step: StartCoroutine runs the body at once up to its first wait.
    EXPECT_THAT(timed->log, ::testing::ElementsAre("outer begin"));
    Step(2);
    EXPECT_THAT(timed->log, ::testing::ElementsAre("outer begin", "inner", "outer end"));
}

TEST_F(SchedulerTest, AsyncOperationWaitEndsWhenDone) {
    auto op = std::make_shared<AsyncOperation>();
    timed->StartCoroutine(timed->Op(op));
    Step(3);
    EXPECT_TRUE(timed->log.empty());
    op->isDone = true;
    Step();
    EXPECT_THAT(timed->log, ::testing::ElementsAre("op done"));
}

TEST_F(SchedulerTest, DeactivatingOrDestroyingEndsRoutinesAndCleansUp) {
    timed->StartCoroutine(timed->Guarded());
    timed->StartCoroutine(timed->GameWait(0.5));
    obj->SetActive(false);
    EXPECT_EQ(timed->log.back(), "cleaned");
    obj->SetActive(true);
    // These steps add 1.0 s, well past the 0.5 s wait, so a routine that had survived would have
    // logged by now.
    Step(10);
    EXPECT_EQ(timed->log.back(), "cleaned") << "a pending wait ends with the deactivation";

    timed->StartCoroutine(timed->Guarded());
    engine->world().DestroyImmediate(obj);
    EXPECT_EQ(timed->log.back(), "cleaned");
    EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, StopAllFromInsideARoutineIsSafe) {
    timed->StartCoroutine(timed->SelfStopping());
    Step(3);
    EXPECT_THAT(timed->log, ::testing::ElementsAre("after stop"));
}

TEST_F(SchedulerTest, InvokeByNameAfterDelayInGameTime) {
    probe->Invoke("Ping", 0.25f);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    EXPECT_TRUE(probe->IsInvoking());
    // Two steps make 0.2 s of game time, short of 0.25; the five at scale 0 add nothing, and the
    // one after them reaches 0.3.
    Step(2);
    EXPECT_EQ(probe->pings, 0);
    engine->time().timeScale = 0;
    Step(5);
    EXPECT_EQ(probe->pings, 0) << "game time stands still";
    engine->time().timeScale = 1;
    Step(1);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_FALSE(probe->IsInvoking("Ping"));
}

TEST_F(SchedulerTest, CancelInvokeAllOrByName) {
    probe->Invoke("Ping", 0.1f);
    probe->Invoke("Count", 0.1f);
    probe->CancelInvoke("Ping");
    EXPECT_FALSE(probe->IsInvoking("Ping"));
    EXPECT_TRUE(probe->IsInvoking("Count"));
    Step(2);
    EXPECT_EQ(probe->pings, 0);
    EXPECT_EQ(probe->lastValue, 0) << "Count called without an argument";
    // Two calls under one name: cancelling without a name must drop both, and the 0.5 s stepped
    // afterwards pass both delays.
    probe->Invoke("Ping", 0.1f);
    probe->Invoke("Ping", 0.2f);
    probe->CancelInvoke();
    EXPECT_FALSE(probe->IsInvoking());
    Step(5);
    EXPECT_EQ(probe->pings, 0);
}

TEST_F(SchedulerTest, UnknownOperationIsAnErrorNotACall) {
    LogCapture log;
    probe->Invoke("NoSuchThing", 0);
    // Reported by Invoke itself, before any frame is stepped.
    EXPECT_TRUE(log.Contains("no operation 'NoSuchThing'"));
    EXPECT_FALSE(probe->IsInvoking());
}

TEST_F(SchedulerTest, RepeatingCallFirstAtOnceThenEverySecond) {
    struct Starter : Component {
        // Start runs within the first step, so the zero delay counts from t = 0.1 and the later
        // calls fall due at 1.1 and 2.1.
        void Start() override { GetComponent()->InvokeRepeating("Ping", 0, 1); }
        Probe* GetComponent() { return gameObject()->GetComponent<Probe>(); }
    };
    GameObject* o = engine->world().CreateObject("Timer");
    Probe* p = o->AddComponent<Probe>();
    o->AddComponent<Starter>();
    Step(1);
    EXPECT_EQ(p->pings, 1) << "delay 0: in the frame it is started";
    Step(9);  // t = 1.0: first call was at 0.1
    EXPECT_EQ(p->pings, 1);
    Step(1);  // t = 1.1
    EXPECT_EQ(p->pings, 2);
    Step(10);  // t = 2.1
    EXPECT_EQ(p->pings, 3);
    engine->time().timeScale = 0;
    Step(30);
    EXPECT_EQ(p->pings, 3);
    engine->time().timeScale = 1;
    p->CancelInvoke("Ping");
    Step(20);
    EXPECT_EQ(p->pings, 3);
}

TEST_F(SchedulerTest, DelayedCallsGoOnWhileTheirObjectIsInactive) {
    probe->Invoke("Ping", 0.1f);
    probe->InvokeRepeating("Count", 0.1f, 0.1f);
    // Unlike a routine, which ends when its object is deactivated, a call made by name stays
    // pending.
    obj->SetActive(false);
    EXPECT_TRUE(probe->IsInvoking("Ping"));
    Step(2);
    EXPECT_EQ(probe->pings, 1) << "a hidden object still gets its delayed call";
    EXPECT_EQ(probe->lastValue, 0);
    Step(2);
    EXPECT_FALSE(probe->IsInvoking("Ping"));
    EXPECT_TRUE(probe->IsInvoking("Count")) << "a repeating call keeps repeating";
    probe->CancelInvoke();
    obj->SetActive(true);
    // Count without an argument sets lastValue to 0, so a -1 that outlasts five steps shows that
    // no further call came.
    probe->lastValue = -1;
    Step(5);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->lastValue, -1) << "CancelInvoke ends it";
}

TEST_F(SchedulerTest, ADelayedCallOfAnInactiveObjectEndsWhenTheObjectIsDestroyed) {
    probe->Invoke("Ping", 0.3f);
    obj->SetActive(false);
    Step(1);
    // The outcome is read from the journal, since the probe goes with its object; clearing it
    // leaves only what is written from the destruction on.
    Journal().clear();
    engine->world().Destroy(obj);
    Step(5);
    EXPECT_THAT(Journal(), ::testing::Not(::testing::Contains("Ping Obj")));
}

TEST_F(SchedulerTest, CallsWhoseTargetIsGoneAreDropped) {
    probe->Invoke("Ping", 0.1f);
    bool ran = false;
    // Tied to probe but writing to a local of the test, which can still be read once probe is
    // gone.
    engine->scheduler().InvokeCallback(
        probe, [&] { ran = true; }, 0.1);
    engine->world().DestroyImmediate(obj);
    Step(5);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine->scheduler().RoutineCount(), 0u);
}

TEST_F(SchedulerTest, DelayedDestroyHappensAfterItsTime) {
    // The Ref turns false once its object is destroyed: with a delay of 0.35 s it still holds at
    // 0.3 and is empty at 0.4.
    Ref<GameObject> ref(obj);
    engine->world().Destroy(obj, 0.35f);
    Step(3);
    EXPECT_TRUE(ref);
    Step(1);
    EXPECT_FALSE(ref);
}
