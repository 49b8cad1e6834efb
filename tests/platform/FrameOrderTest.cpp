// The frame runs its steps in the declared order, whatever order the systems were created in,
// and every system is in its step from the engine's construction.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/services/AdvertisingService.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/UiSystem.h"

using namespace kestra;
using ::testing::ElementsAre;

namespace {

// Filled by the probe's hooks and by the lambdas of the attach-order test, in the order they run.
// It outlives every engine, so a test that reads it has to clear it first.
std::vector<std::string> gSteps;

// Records the component steps under the very strings kFrameOrder uses as names, so its entries can
// be compared directly with names taken from the table.
class StepProbe : public Component {
  public:
    void Start() override { gSteps.push_back("component starts"); }
    void Update() override { gSteps.push_back("component updates"); }
    void LateUpdate() override { gSteps.push_back("component late updates"); }
};

}  // namespace

// The names are spelled out here because the attach-order test builds its expectation from
// kFrameOrder itself: after a reordering of the table that test could still pass, while this one
// fails.
TEST(FrameOrderTest, DeclaredOrderOfSteps) {
    std::vector<std::string> names;
    for (const FrameStepInfo& info : kFrameOrder) names.push_back(info.name);
    EXPECT_THAT(names,
                ElementsAre("clock snapshot", "input devices", "ad simulation", "input hooks", "physics step",
                            "physics hooks", "component starts", "component updates", "routines",
                            "delayed calls", "component late updates", "UI pointer events", "UI event hooks",
                            "render frame", "render hooks", "destroy queued", "load pending scene",
                            "destroy queued during load", "audio mixing", "end-of-frame hooks"));
}

// Compares each step's phase with the one before it. Equal values are fine, since a phase may hold
// several steps; a smaller value would mean that a phase is entered again after a later one began.
// This relies on the phase enumerators being numbered in frame order.
TEST(FrameOrderTest, PhasesFollowEachOtherWithoutInterleaving) {
    for (size_t i = 1; i < kFrameOrder.size(); ++i)
        EXPECT_LE(static_cast<int>(kFrameOrder[i - 1].phase), static_cast<int>(kFrameOrder[i].phase))
            << kFrameOrder[i].name;
}

TEST(FrameOrderTest, StepsRunInDeclaredOrderWhateverOrderTheyWereAttachedIn) {
    gSteps.clear();
    Engine engine;
    // Attached last step first, as systems created in the reverse order would be.
    for (auto it = kFrameOrder.rbegin(); it != kFrameOrder.rend(); ++it) {
        // AddHook throws std::logic_error for such a step, which would end the test here.
        if (!it->takesHooks) continue;
        // The hook keeps its own copy of the name, as this variable is gone by the time the engine
        // steps.
        std::string name = it->name;
        engine.AddHook(it->step, [name] { gSteps.push_back(name); });
    }
    // The component steps take no hooks, so a real component reports them.
    GameObject* o = engine.world().CreateObject("Probe");
    Component* probe = o->AddComponent<StepProbe>();
    // With a delay of 0 the call is due in the one frame that is stepped below.
    engine.scheduler().InvokeCallback(
        probe, [] { gSteps.push_back("delayed calls"); }, 0);
    engine.Step(0.01);

    // Walks the table forwards and keeps the steps something reports from: those that take hooks,
    // plus the four covered by the probe and the delayed call. Other steps leave no entry and
    // would make the lists differ.
    std::vector<std::string> expected;
    for (const FrameStepInfo& info : kFrameOrder)
        if (info.takesHooks || info.step == FrameStep::ComponentStarts ||
            info.step == FrameStep::ComponentUpdates || info.step == FrameStep::DelayedCalls ||
            info.step == FrameStep::ComponentLateUpdates)
            expected.push_back(info.name);
    EXPECT_EQ(gSteps, expected);
}

TEST(FrameOrderTest, PhaseHooksRunAfterThePhaseSystemsEvenWhenAddedFirst) {
    Engine engine;
    std::vector<std::string> ran;
    // Both phase hooks are added before the step hooks, so running in plain order of addition
    // would put "app input" ahead of "devices" and fail.
    engine.AddHook(FramePhase::Input, [&] { ran.push_back("app input"); });
    engine.AddHook(FramePhase::EndOfFrame, [&] { ran.push_back("app end of frame"); });
    engine.AddHook(FrameStep::AudioMixing, [&] { ran.push_back("audio"); });
    engine.AddHook(FrameStep::InputDevices, [&] { ran.push_back("devices"); });
    engine.Step(0.01);
    EXPECT_THAT(ran, ElementsAre("devices", "app input", "audio", "app end of frame"));
}

TEST(FrameOrderTest, StepsTheEngineRunsItselfTakeNoHooks) {
    Engine engine;
    for (const FrameStepInfo& info : kFrameOrder)
        if (!info.takesHooks) {
            EXPECT_THROW(engine.AddHook(info.step, [] {}), std::logic_error) << info.name;
        }
    // The overload that takes a phase can refuse as well: Simulation accepts no hook, whereas
    // Input and EndOfFrame do.
    EXPECT_THROW(engine.AddHook(FramePhase::Simulation, [] {}), std::logic_error);
}

TEST(FrameOrderTest, EverySystemJoinsItsStepAtConstruction) {
    // Nothing has asked for a system yet: each is in its step from the engine's construction.
    Engine engine;
    const FrameStep systemSteps[] = {FrameStep::InputDevices, FrameStep::AdSimulation, FrameStep::PhysicsStep,
                                     FrameStep::UiPointerEvents, FrameStep::AudioMixing};
    EngineOptions simulatedAds;
    simulatedAds.ads = "simulated";
    Engine withAds(simulatedAds);
    for (FrameStep step : systemSteps) {
        // The ad step is checked on the engine built with simulated ads, the other four on the one
        // with default options.
        Engine& e = step == FrameStep::AdSimulation ? withAds : engine;
        // Exactly 1, so a system that attaches itself twice fails just as one that never attaches.
        EXPECT_EQ(e.HooksAttached(step), 1) << FrameStepOf(step).name;
    }
    // The renderer joins when a window opens; the hook steps are left to the app, but for the
    // interface's routing of each new press, which must come before any component's update.
    for (FrameStep step : {FrameStep::RenderFrame, FrameStep::EndOfFrameHooks})
        EXPECT_EQ(engine.HooksAttached(step), 0) << FrameStepOf(step).name;
    EXPECT_EQ(engine.HooksAttached(FrameStep::InputHooks), 1) << "the press routing";
    EXPECT_NE(engine.FindService<InputState>(), nullptr);
    EXPECT_NE(engine.FindService<PhysicsWorld>(), nullptr);
    EXPECT_NE(engine.FindService<UiSystem>(), nullptr);
    EXPECT_NE(engine.FindService<AudioSystem>(), nullptr);
    // Asked of the engine with default options: the service exists there too, not just where ads
    // are simulated.
    EXPECT_NE(engine.FindService<AdvertisingService>(), nullptr);
}
