// The animator: triggers and transitions, the base-layer state name, latched triggers, automatic
// exits, configuration errors, and the pose it puts on its object.
#include <gmock/gmock.h>

#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/motion/Animator.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// Shoot lasts 0.5 s and then leaves for Idle by itself. Death has neither an exit nor a transition
// out, so it is final. Its transition names no "from" and can be taken from any state.
constexpr const char* kEnemy = R"({ "type": "Animator", "defaultState": "Idle",
  "states": [ { "name": "Idle" },
              { "name": "Shoot", "position": [0, 0, -0.5], "blendTime": 0, "exitTime": 0.5, "next": "Idle" },
              { "name": "Death", "rotation": [-90, 0, 0], "blendTime": 0.25 } ],
  "transitions": [ { "from": "Idle", "trigger": "Shoot", "to": "Shoot" },
                   { "trigger": "Death", "to": "Death" } ] })";

class AnimatorTest : public EngineTest {
  protected:
    // Builds a new engine with one object at (0, 0, 5) that carries the given animator. Loading
    // must succeed even when the animator's configuration is faulty; such faults go to the log or
    // to errors. After a second call, enemy is the new engine's object, so pointers from the first
    // call are not to be used any more.
    Animator* Load(const std::string& animator, std::vector<std::string>* errors = nullptr) {
        WriteScene("S", R"({ "objects": [ { "name": "Enemy", "transform": { "position": [0, 0, 5] },
                             "components": [ )" +
                            animator + R"( ] } ] })");
        MakeEngine();
        std::vector<std::string> e;
        EXPECT_TRUE(engine->scenes().LoadSceneNow("S", &e));
        if (errors) *errors = e;
        enemy = engine->world().Find("Enemy");
        return enemy->GetComponent<Animator>();
    }
    GameObject* enemy = nullptr;
};

TEST_F(AnimatorTest, TriggersMoveBetweenStatesByTheirTransitions) {
    Animator* a = Load(kEnemy);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    struct Step {
        const char* trigger;
        const char* state;
    };
    const Step steps[] = {
        {"Shoot", "Shoot"},  // from Idle
        {"Death", "Death"},  // from any state
        {"Shoot", "Death"},  // no way out of Death
        {"Death", "Death"},
    };
    for (const Step& s : steps) {
        // No frame runs between setting the trigger and the check: a transition that can be taken
        // is taken inside SetTrigger.
        a->SetTrigger(s.trigger);
        EXPECT_EQ(a->CurrentStateName(), s.state) << "after " << s.trigger;
    }
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Death"));
    EXPECT_FALSE(a->GetCurrentAnimatorStateInfo(1).IsName("Death")) << "there is only the base layer";
    EXPECT_TRUE(a->IsInState("Death"));
}

TEST_F(AnimatorTest, StateExitsByItselfAndATriggerWaitsUntilItCanBeTaken) {
    Animator* a = Load(kEnemy);
    a->SetTrigger("Shoot");
    // 20 frames of 1/60 s are 0.33 s, short of the 0.5 s exit.
    Frames(20);
    EXPECT_EQ(a->CurrentStateName(), "Shoot");
    a->SetTrigger("Shoot");  // no Shoot -> Shoot transition: stays set
    // Now 40 frames, or 0.67 s, have passed. Shoot ended at 0.5 s, Idle took the waiting trigger,
    // and the second Shoot is about 0.17 s old, hence the bound of 0.2 below.
    Frames(20);
    EXPECT_EQ(a->CurrentStateName(), "Shoot") << "back in Idle after 0.5 s, the waiting trigger shoots again";
    EXPECT_LT(a->GetCurrentAnimatorStateInfo(0).time, 0.2f);
    // These bring the second Shoot to about 0.68 s, past its exit, and no trigger is left to start
    // a third.
    Frames(31);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    a->SetTrigger("Shoot");
    a->ResetTrigger("Shoot");
    // Play goes to a state without needing a transition. The 40 frames after it give a trigger
    // that was still waiting ample time to show itself as a Shoot.
    a->Play("Idle");
    Frames(40);
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "a reset trigger is gone";
}

TEST_F(AnimatorTest, TriggersComeFromConfiguredEventsAndUnknownOnesAreReported) {
    WriteScene("S", std::string(R"({ "objects": [
      { "id": "e", "name": "Enemy", "components": [ )") +
                        kEnemy + R"( ] },
      { "id": "p", "name": "Button", "components": [ { "type": "Probe",
        "onPing": [ { "target": "e", "component": "Animator", "method": "SetTrigger", "arg": "Death" } ] } ] } ] })");
    MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("S"));
    engine->world().Find("Button")->GetComponent<Probe>()->onPing.Invoke();
    Animator* a = engine->world().Find("Enemy")->GetComponent<Animator>();
    EXPECT_EQ(a->CurrentStateName(), "Death");
    LogCapture log;
    // An unknown trigger is reported when it is set, because no transition could ever use it up.
    a->SetTrigger("Jump");
    EXPECT_TRUE(log.Contains("Animator on 'Enemy': no transition uses trigger 'Jump'"));
}

TEST_F(AnimatorTest, ConfigurationErrorsNameTheObjectAndTheState) {
    LogCapture log;
    // Each fault gets its own message, and the animator still works with what is left: the first
    // Idle state.
    Animator* a = Load(R"({ "type": "Animator", "defaultState": "Rest",
      "states": [ { "name": "Idle", "exitTime": 1, "next": "Nowhere" }, { "name": "Idle" } ],
      "transitions": [ { "from": "Sleep", "trigger": "Go", "to": "Run" } ] })");
    EXPECT_TRUE(log.Contains("Animator on 'Enemy': default state 'Rest' is not one of its states"));
    EXPECT_TRUE(log.Contains("Animator on 'Enemy': state 'Idle' is defined twice"));
    EXPECT_TRUE(log.Contains("state 'Idle' exits to unknown state 'Nowhere'"));
    EXPECT_TRUE(log.Contains("transition from unknown state 'Sleep'"));
    EXPECT_TRUE(log.Contains("transition on 'Go' to unknown state 'Run'"));
    EXPECT_EQ(a->CurrentStateName(), "Idle") << "falls back to the first state";
    // The exit is due after 1 s, or 60 frames, so 100 frames go well past it.
    Frames(100);  // the broken exit is not taken
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    Animator* none = Load(R"({ "type": "Animator" })");
    EXPECT_EQ(none->CurrentStateName(), "");
    // Without states the current name is empty, yet asking for the empty name must not count as a
    // match.
    EXPECT_FALSE(none->GetCurrentAnimatorStateInfo(0).IsName(""));
}

TEST_F(AnimatorTest, DeathTipsTheObjectOverAndShootRecoilsOnTopOfOtherMoves) {
    Animator* a = Load(kEnemy);
    Transform& t = enemy->transform();
    // From (0, 0, 5) the point (10, 0, 5) lies straight along +x.
    t.LookAt(Vec3{10, 0, 5});  // turned by game code: faces +x
    Frames(1);
    EXPECT_LT(Distance(t.forward(), {1, 0, 0}), 1e-4) << "the idle pose keeps the object's own rotation";
    a->SetTrigger("Shoot");
    Frames(1);
    // Shoot's offset is half a unit back along the object's own z axis. Facing +x, that is -0.5 in
    // x. With a blend time of 0 the whole offset is there after one frame.
    EXPECT_LT(Distance(t.position(), {-0.5f, 0, 5}), 1e-4) << "recoils backwards along its own facing";
    Frames(40);
    EXPECT_EQ(a->CurrentStateName(), "Idle");
    // Idle gives no blend time of its own, so the way back gets some frames to finish, and the
    // bound is looser than before.
    Frames(10);
    EXPECT_LT(Distance(t.position(), {0, 0, 5}), 1e-3) << "back in place after the recoil";
    a->SetTrigger("Death");
    // 5 frames are 0.08 s of the 0.25 s blend: the object must be neither upright nor down yet.
    // The 20 frames after that end the blend.
    Frames(5);
    float partway = t.up().y;
    EXPECT_LT(partway, 0.99f);
    EXPECT_GT(partway, 0.01f);
    Frames(20);
    EXPECT_LT(std::fabs(t.up().y), 1e-3) << "lying on its side";
    // Turning -90 degrees about its own x axis takes the object's up to its own backward
    // direction, which is -x while it faces +x.
    EXPECT_LT(Distance(t.up(), {-1, 0, 0}), 1e-3) << "fallen backwards: its head away from where it faced";
}

TEST_F(AnimatorTest, PosesTheTargetTransformWhenOneIsGiven) {
    WriteScene("S", R"({ "objects": [ { "id": "e", "name": "Enemy",
      "components": [ { "type": "Animator", "target": { "ref": "body" },
        "states": [ { "name": "Idle" }, { "name": "Death", "rotation": [-90, 0, 0], "blendTime": 0 } ],
        "transitions": [ { "trigger": "Death", "to": "Death" } ] } ],
      "children": [ { "id": "body", "name": "Body" } ] } ] })");
    MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("S"));
    GameObject* e = engine->world().Find("Enemy");
    e->GetComponent<Animator>()->SetTrigger("Death");
    // With a blend time of 0 the pose is on the target as soon as SetTrigger returns; no frame is
    // run here.
    EXPECT_LT(Distance(engine->world().Find("Enemy/Body")->transform().up(), {0, 0, -1}), 1e-4);
    EXPECT_LT(Distance(e->transform().up(), {0, 1, 0}), 1e-4) << "the animator's own object is left alone";
}

}  // namespace
