// The events trigger: the delayed event after each activation, the event at deactivation, and
// game time standing still.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/scripting/EventsTrigger.h"
#include "platform/core/TimeState.h"

namespace kestra::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Checks when a trigger's two events run as its object or component is switched on and off.
// Listeners append words to the shared Journal, and tests compare its whole content in order, so
// an extra, missing or misplaced event fails. Most tests build the trigger in code with a 2 s
// delay and step time to either side of the moment it is due; the last one wires the events in
// scene data instead.
class EventsTriggerTest : public ScriptingFixture {
  protected:
    // An inactive object with an events trigger whose events write "enable" and "disable".
    EventsTrigger* MakeTrigger(float delay = 2) {
        GameObject* o = world().CreateObject("Timed");
        // Switched off before the component is added, so no wait can begin until the test
        // activates the object, with delay and listeners in place.
        o->SetActive(false);
        auto* t = o->AddComponent<EventsTrigger>();
        t->enableDelay = delay;
        t->enableEvent.AddListener([] { Journal().push_back("enable"); });
        t->disableEvent.AddListener([] { Journal().push_back("disable"); });
        return t;
    }
};

TEST_F(EventsTriggerTest, RunsTheEnableEventAfterTheDelay) {
    EventsTrigger* t = MakeTrigger();
    // The default of a bare component, which MakeTrigger repeats as its own default argument.
    EXPECT_EQ(EventsTrigger().enableDelay, 2.0f);
    t->gameObject()->SetActive(true);
    Seconds(1.9);
    EXPECT_THAT(Journal(), IsEmpty());
    Seconds(0.2);
    EXPECT_THAT(Journal(), ElementsAre("enable"));
    Seconds(5);
    EXPECT_THAT(Journal(), ElementsAre("enable")) << "once per activation";
}

TEST_F(EventsTriggerTest, AnActivationShorterThanTheDelayOnlyRunsTheDisableEvent) {
    EventsTrigger* t = MakeTrigger();
    t->gameObject()->SetActive(true);
    Seconds(1);
    t->gameObject()->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAre("disable")) << "at once";
    // Reaches 4 s after the activation, well past the point where a wait left running would have
    // added "enable".
    Seconds(3);
    EXPECT_THAT(Journal(), ElementsAre("disable"));
}

TEST_F(EventsTriggerTest, EachActivationWaitsAfresh) {
    EventsTrigger* t = MakeTrigger();
    t->gameObject()->SetActive(true);
    Seconds(1);
    t->gameObject()->SetActive(false);
    t->gameObject()->SetActive(true);
    // This is 2.5 s after the first activation but 1.5 s into the second, so a surviving first
    // wait would show here.
    Seconds(1.5);
    EXPECT_THAT(Journal(), ElementsAre("disable")) << "the first wait ended with its activation";
    Seconds(0.6);
    EXPECT_THAT(Journal(), ElementsAre("disable", "enable"));
}

TEST_F(EventsTriggerTest, TheWaitStandsStillWhileTheGameIsPaused) {
    EventsTrigger* t = MakeTrigger();
    t->gameObject()->SetActive(true);
    Seconds(1);
    Time::SetTimeScale(0);
    Seconds(10);
    EXPECT_THAT(Journal(), IsEmpty());
    Time::SetTimeScale(1);
    // The second waited before the pause counts and the ten during it do not: 1 + 0.9 = 1.9 s is
    // still short, and 0.2 s more passes 2 s.
    Seconds(0.9);
    EXPECT_THAT(Journal(), IsEmpty());
    Seconds(0.2);
    EXPECT_THAT(Journal(), ElementsAre("enable"));
}

TEST_F(EventsTriggerTest, SwitchingTheComponentOffEndsTheWaitToo) {
    EventsTrigger* t = MakeTrigger();
    t->gameObject()->SetActive(true);
    Seconds(1);
    // The object stays active here; switching off the component alone must run the disable event
    // and drop the wait.
    t->SetEnabled(false);
    Seconds(3);
    EXPECT_THAT(Journal(), ElementsAre("disable"));
    t->SetEnabled(true);
    Seconds(2.1);
    EXPECT_THAT(Journal(), ElementsAre("disable", "enable"));
}

TEST_F(EventsTriggerTest, AnObjectActiveInTheSceneStartsWaitingAtLoad) {
    // The events name their targets by id, and "door" is listed after the trigger that refers to
    // it and starts inactive, so the reference has to work in both respects. With a delay of 0.5 s
    // nothing has happened at 0.4 s, and by 0.6 s the note is written and the door is active.
    WriteScene("Timed", R"({ "objects": [
      { "id": "timed", "name": "Timed", "components": [
          { "type": "Recorder" },
          { "type": "EventsTrigger", "enableDelay": 0.5,
            "enableEvent": [ { "target": "timed", "component": "Recorder", "method": "Note", "arg": "enabled" },
                             { "target": "door", "component": "GameObject", "method": "SetActive", "arg": true } ],
            "disableEvent": [ { "target": "timed", "component": "Recorder", "method": "Note", "arg": "disabled" } ] } ] },
      { "id": "door", "name": "Door", "active": false } ] })");
    StartEngine();
    Load("Timed");
    Seconds(0.4);
    EXPECT_FALSE(Find("Door")->activeSelf());
    Seconds(0.2);
    EXPECT_THAT(Journal(), ElementsAre("Note enabled"));
    EXPECT_TRUE(Find("Door")->activeSelf());
}

}  // namespace
}  // namespace kestra::test
