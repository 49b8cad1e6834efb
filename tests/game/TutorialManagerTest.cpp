// Step tutorials: how often they run (the count under their name against `frequency`), the
// steps shown one at a time, a button step and a timed step, the end of a run, and a run again.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/tutorial/InstructionTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/ui/Button.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each test calls LoadTutorial first and then Open, because Open, PressOk and Steps look their
// objects up by name in the loaded scene.
class TutorialManagerTest : public ScriptingFixture {
  protected:
    // A manager (inactive until Open) with a button step and a 3-second instruction step, or
    // with no steps at all.
    void LoadTutorial(int frequency, bool withSteps = true) {
        // Without steps only the manager's list is empty. The two step objects are still in the
        // scene, so Steps() can be called either way.
        std::string steps = withSteps ? R"([ { "ref": "s0" }, { "ref": "s1" } ])" : "[]";
        WriteScene("Tutorial", R"({ "objects": [
          { "id": "ok", "name": "OK", "components": [ { "type": "Button" } ] },
          { "id": "log", "name": "Log", "components": [ { "type": "Recorder" } ] },
          { "id": "ui", "name": "Tutorial UI", "active": false, "components": [
              { "type": "TutorialManager", "tutorialName": "Aim", "frequency": )" +
                                   std::to_string(frequency) + R"(, "tutorials": )" + steps + R"(,
                "afterEvent": [ { "target": "log", "component": "Recorder", "method": "Note", "arg": "after" } ] } ],
            "children": [
              { "id": "s0", "name": "Step 0", "active": false,
                "components": [ { "type": "ButtonTutorial", "btn": { "ref": "ok" } } ] },
              { "id": "s1", "name": "Step 1", "active": false,
                "components": [ { "type": "InstructionTutorial", "showTime": 3 } ] } ] } ] })");
        StartEngine();
        Load("Tutorial");
    }
    // The frame after the activation gives the manager time to show its first step, to complete an
    // empty list or to switch its own object off. Expectations after Open describe the result of
    // that frame.
    void Open() {
        Find("Tutorial UI")->SetActive(true);
        Frames(1);
    }
    void Close() { Find("Tutorial UI")->SetActive(false); }
    // Presses the component directly, without pointer input. The button lies outside the
    // tutorial's object, so it can be pressed before, during and after a run; the extra frame lets
    // the manager move on.
    void PressOk() {
        Find("OK")->GetComponent<Button>()->Press();
        Frames(1);
    }
    // Which steps are shown: "0-", "-1", "--".
    std::string Steps() {
        // Reads each step's own flag, whatever the state of its parent. Two steps shown together
        // would give "01", so every comparison also checks that they appear one at a time.
        return std::string(Find("Step 0")->activeSelf() ? "0" : "-") +
               (Find("Step 1")->activeSelf() ? "1" : "-");
    }
    TutorialManager* Manager() { return Find("Tutorial UI")->GetComponent<TutorialManager>(); }
    // Lives as long as the fixture, so a count covers the whole test, with loading and every run
    // in it.
    LogCapture log_;
};

TEST_F(TutorialManagerTest, AButtonStepThenATimedStepFinishTheTutorial) {
    LoadTutorial(1);
    Open();
    EXPECT_EQ(Steps(), "0-");
    // Five seconds is longer than the timed step's three, so a step that moved on by time alone
    // would show up here.
    Seconds(5);
    EXPECT_EQ(Steps(), "0-") << "a button step waits for its button";
    PressOk();
    EXPECT_EQ(Steps(), "-1");
    // The frame in PressOk and these 2.8 seconds stay below the three of showTime; the 0.3 seconds
    // further down bring the total to about 3.1.
    Seconds(2.8);
    EXPECT_EQ(Steps(), "-1");
    EXPECT_THAT(Journal(), IsEmpty());
    Seconds(0.3);
    EXPECT_EQ(Steps(), "--");
    EXPECT_TRUE(Manager()->tutorialsCompleted);
    EXPECT_EQ(Manager()->currentTutorial.Get(), nullptr);
    EXPECT_EQ(log_.Count("You Have Completed All Tutorials"), 1);
    // The count is stored under the manager's tutorialName, which is "Aim" in this scene.
    EXPECT_EQ(Prefs::GetInt("Aim"), 1);
    EXPECT_THAT(Journal(), ElementsAre("Note after"));

    PressOk();
    EXPECT_THAT(Journal(), ElementsAre("Note after")) << "a finished tutorial ignores its buttons";
}

TEST_F(TutorialManagerTest, TheTimedStepStandsStillWhileTheGameIsFrozen) {
    LoadTutorial(1);
    Open();
    PressOk();
    // The scale drops to 0 when the timed step is already on screen. Five seconds of frames then
    // add nothing to its three, and the 3.1 seconds after the thaw are enough for the whole
    // showing.
    Time::SetTimeScale(0);
    Seconds(5);
    EXPECT_EQ(Steps(), "-1");
    Time::SetTimeScale(1);
    Seconds(3.1);
    EXPECT_EQ(Steps(), "--");
}

// One row of the frequency table: the count already saved, the limit, and whether the tutorial is
// expected to run. The title becomes part of the test's name, so it must be unique and made of
// characters GoogleTest accepts there, without spaces.
struct Occasion {
    const char* title;
    int frequency;
    int completedBefore;
    bool runs;
};

class Occasions : public TutorialManagerTest, public ::testing::WithParamInterface<Occasion> {};

TEST_P(Occasions, ATutorialRunsWhileCompletedFewerTimesThanItsFrequency) {
    const Occasion& o = GetParam();
    LoadTutorial(o.frequency);
    // The count has to be in place before Open, since activation is when it is compared with the
    // frequency. For zero the key stays unwritten, so "FirstTime" also checks that a missing count
    // is taken as zero.
    if (o.completedBefore > 0) Prefs::SetInt("Aim", o.completedBefore);
    Open();
    // A tutorial that is not due switches its own object off within the frame of Open, and no step
    // gets shown.
    EXPECT_EQ(Find("Tutorial UI")->activeSelf(), o.runs);
    EXPECT_EQ(Steps(), o.runs ? "0-" : "--");
}

// The comparison is strict: with frequency 2, one completed run still allows another (1 < 2), but
// two do not (2 < 2 fails). Frequency 0 therefore blocks even the first run.
INSTANTIATE_TEST_SUITE_P(Counts, Occasions,
                         ::testing::Values(Occasion{"FirstTime", 1, 0, true},
                                           Occasion{"OnceOfOnce", 1, 1, false},
                                           Occasion{"OnceOfTwice", 2, 1, true},
                                           Occasion{"TwiceOfTwice", 2, 2, false},
                                           Occasion{"NeverShown", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(TutorialManagerTest, FrequencyOneRunsOnceThenDeactivatesItselfOnEveryActivation) {
    LoadTutorial(1);
    Open();
    PressOk();
    Seconds(3.1);
    // The first round reopens a finished tutorial, the second one that has just refused to run.
    // Neither may add to the saved count, which is still 1 after the loop.
    for (int i = 0; i < 2; ++i) {
        Close();
        Open();
        EXPECT_FALSE(Find("Tutorial UI")->activeSelf());
        EXPECT_EQ(Steps(), "--");
    }
    EXPECT_EQ(Prefs::GetInt("Aim"), 1);
}

TEST_F(TutorialManagerTest, FrequencyTwoRunsAgainFromTheFirstStepAndTheTimedStepIsTimedAnew) {
    LoadTutorial(2);
    Open();
    PressOk();
    Seconds(3.1);
    Close();
    Open();
    EXPECT_EQ(Steps(), "0-");
    PressOk();
    // The first showing used up its three seconds. If that time carried over, the step would end
    // at once here and not still be visible after 2.8 seconds.
    Seconds(2.8);
    EXPECT_EQ(Steps(), "-1") << "the step's second showing has its own three seconds";
    Seconds(0.3);
    EXPECT_EQ(Steps(), "--");
    EXPECT_EQ(Prefs::GetInt("Aim"), 2);
    EXPECT_THAT(Journal(), ElementsAre("Note after", "Note after"));
}

// Nothing is pressed and no time is waited: the one frame in Open must bring the log message, the
// saved count and the after event.
TEST_F(TutorialManagerTest, ATutorialWithoutStepsCompletesOnActivation) {
    LoadTutorial(1, false);
    Open();
    EXPECT_EQ(log_.Count("You Have Completed All Tutorials"), 1);
    EXPECT_EQ(Prefs::GetInt("Aim"), 1);
    EXPECT_THAT(Journal(), ElementsAre("Note after"));
}

TEST_F(TutorialManagerTest, StepsAreNumberedInListOrderAndLookedUpByOrder) {
    LoadTutorial(1);
    Open();
    TutorialManager* m = Manager();
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(m->tutorials.size(), 2u);
    EXPECT_EQ(m->GetTutorialByOrder(0), m->tutorials[0].Get());
    EXPECT_EQ(m->GetTutorialByOrder(1), m->tutorials[1].Get());
    EXPECT_EQ(m->GetTutorialByOrder(2), nullptr);
    EXPECT_EQ(m->tutorials[1]->manager.Get(), m);
}

}  // namespace
}  // namespace kestra::test
