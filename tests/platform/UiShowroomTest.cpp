// The Showroom scene as scripts use it, headless at 1280x720: the names they click and read.
#include "TestSupport.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"

using namespace kestra;

namespace {
// Loads the Showroom scene into a real engine and drives it by object name, the way a script
// would. A click goes to the centre of an object's rectangle on screen through queued input, and
// engine steps carry it to the widgets. The tests then read the outcome from the status label,
// from object lookups or from the audio service. The test framework builds a fresh fixture for
// each test, so a status or scroll position does not carry over.
class ShowroomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::RegisterTestTypes();
        EngineOptions o;
        o.dataDir = data.path();
        engine = std::make_unique<Engine>(o);
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Showroom", &errors));
        ASSERT_TRUE(errors.empty()) << errors[0];
        engine->Step(1.0 / 60);
    }
    GameObject* Obj(const std::string& path) {
        GameObject* o = engine->world().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Press and release fall in two separate steps, and the rectangle is looked up at call time,
    // so a scrolled row is clicked where it now stands.
    void Click(const std::string& path) {
        auto r = ui::ScreenRect(Obj(path));
        ASSERT_TRUE(r) << path;
        InputState& in = engine->Service<InputState>();
        in.QueuePointerPosition(r->center());
        in.QueueButton(0, true);
        engine->Step(1.0 / 60);
        in.QueueButton(0, false);
        engine->Step(1.0 / 60);
    }
    std::string Status() { return ui::TextOf(Obj("Status Label")).value_or("?"); }
    // Declared before the engine and so destroyed after it: the engine's data directory outlives
    // the engine.
    test::TempDir data;
    std::unique_ptr<Engine> engine;
};
}  // namespace

TEST_F(ShowroomTest, PlayChangesTheStatusAndLockedDoesNot) {
    EXPECT_EQ(Status(), "Status: idle");
    Click("Locked Button");
    EXPECT_EQ(Status(), "Status: idle");
    Click("Play Button");
    EXPECT_EQ(Status(), "Play pressed");
    Click("Mode 2");
    EXPECT_EQ(Status(), "Mode 2 chosen");
}

TEST_F(ShowroomTest, SoundToggleHidesItsCheckAndLabel) {
    Click("Sound Toggle");
    EXPECT_FALSE(Obj("Sound Toggle")->GetComponent<Toggle>()->isOn);
    // Asks the world directly, since Obj would record a failure for the null expected here.
    EXPECT_EQ(engine->world().Find("Sound On Label"), nullptr) << "inactive now";
    Click("Sound Toggle");
    EXPECT_NE(engine->world().Find("Sound On Label"), nullptr);
}

TEST_F(ShowroomTest, ModesBelowTheListAreReachedByScrolling) {
    GameObject* last = Obj("Mode 10");
    Vec2 centre = ui::ScreenRect(last)->center();
    EXPECT_FALSE(
        ui::IsTopmostInteractableAt(Obj("Mode 6"), ui::ScreenRect(Obj("Mode 6"))->center() - Vec2(0, 60)));
    InputState& in = engine->Service<InputState>();
    Vec2 start = ui::ScreenRect(Obj("Mode List"))->center();
    in.QueuePointerPosition(start);
    in.QueueButton(0, true);
    engine->Step(1.0 / 60);
    // Screen y grows upwards, so dragging up by 400 pulls the later rows into view.
    in.QueuePointerPosition(start + Vec2(0, 400));
    engine->Step(1.0 / 60);
    in.QueueButton(0, false);
    engine->Step(1.0 / 60);
    EXPECT_GT(ui::ScreenRect(last)->center().y, centre.y + 100);
    Click("Mode 10");
    EXPECT_EQ(Status(), "Status: idle") << "Mode 10 is locked";
    Click("Mode 5");
    EXPECT_EQ(Status(), "Mode 5 chosen");
}

TEST_F(ShowroomTest, PlayAlsoPlaysTheClickSound) {
    Click("Play Button");
    EXPECT_EQ(engine->Service<AudioSystem>().PlayCount("click"), 1);
    EXPECT_FALSE(engine->Service<AudioSystem>().deviceOpen()) << "headless: the silent device";
}
