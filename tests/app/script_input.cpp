// Script input reaches the game through the input queue one frame at a time, in the
// coordinates a screenshot shows (top-left origin, y down), as a player's mouse would.
#include <cmath>

#include "platform/input/Input.h"
#include "script_support.h"

namespace kestra::test {
namespace {

struct FrameInput {
    bool down, up, held;
    Vec2 position;
    float axisX, axisY;
    bool keyDown, keyUp, keyHeld;
};

// Writes down what the game sees of the input in every frame.
class InputRecorder : public Component {
  public:
    std::vector<FrameInput> frames;
    void Update() override {
        frames.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::GetMouseButton(0),
                          Input::mousePosition(), Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y"),
                          Input::GetKeyDown(KeyCode::Escape), Input::GetKeyUp(KeyCode::Escape),
                          Input::GetKey(KeyCode::Escape)});
    }
};

class ScriptInputTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        engine->Service<InputState>().SetAxisScale(1);
        recorder = Make("Recorder")->AddComponent<InputRecorder>();
    }
    InputRecorder* recorder = nullptr;
};

TEST_F(ScriptInputTest, PressAndReleaseTakeOneFrameEach) {
    ASSERT_EQ(Play("press 100 20\nrelease\nwait 0.05"), 0) << runner->failure();
    const auto& f = recorder->frames;
    ASSERT_EQ(f.size(), 5u);
    EXPECT_TRUE(f[0].down && f[0].held && !f[0].up);
    // 20 pixels below the top of a 720-pixel screen is 700 above its bottom.
    EXPECT_FLOAT_EQ(f[0].position.x, 100);
    EXPECT_FLOAT_EQ(f[0].position.y, 700);
    EXPECT_TRUE(f[1].up && !f[1].held && !f[1].down);
    for (size_t i = 2; i < f.size(); ++i) EXPECT_FALSE(f[i].down || f[i].up || f[i].held) << i;
}

TEST_F(ScriptInputTest, MoveSpreadsTheMotionOverItsFrames) {
    // A drag: press, move right 60 and up 30 pixels over half a second, release.
    ASSERT_EQ(Play("press 640 360\nmove 60 -30 0.5\nrelease"), 0) << runner->failure();
    const auto& f = recorder->frames;
    ASSERT_EQ(f.size(), 1u + 30u + 1u);
    float sumX = 0, sumY = 0;
    for (size_t i = 1; i <= 30; ++i) {
        EXPECT_NEAR(f[i].axisX, 2, 1e-4) << i;
        EXPECT_NEAR(f[i].axisY, 1, 1e-4) << i;  // up on the screen is up for "Mouse Y"
        EXPECT_TRUE(f[i].held) << i;
        sumX += f[i].axisX;
        sumY += f[i].axisY;
    }
    EXPECT_NEAR(sumX, 60, 1e-3);
    EXPECT_NEAR(sumY, 30, 1e-3);
    EXPECT_NEAR(f.back().position.x, 700, 1e-3);
    EXPECT_NEAR(f.back().position.y, 390, 1e-3);
    EXPECT_TRUE(f.back().up);
    EXPECT_FLOAT_EQ(f.back().axisX, 0);
}

TEST_F(ScriptInputTest, MoveInRealTimeStillAddsUpToTheWholeMotion) {
    // In a window frames last as long as they take; the motion follows the time that passed.
    ScriptParseResult parsed = ParseScript("move 100 0 0.5", "window.kes");
    ASSERT_TRUE(parsed.ok());
    ScriptRunner script(std::move(parsed.script));
    const double steps[] = {0.01, 0.03, 0.05, 0.02};
    int n = 0;
    while (!script.Finished() && n < 1000) {
        script.BeforeFrame(*engine);
        if (script.Finished()) break;
        engine->Step(steps[n++ % 4]);
    }
    EXPECT_EQ(script.ExitCode(), 0);
    float sum = 0;
    for (const auto& f : recorder->frames) sum += f.axisX;
    EXPECT_NEAR(sum, 100, 1e-3);
    EXPECT_NEAR(engine->time().unscaledTime, 0.5, 0.06);  // within about a frame of its time
}

TEST_F(ScriptInputTest, MoveWithoutSecondsIsOneFrame) {
    ASSERT_EQ(Play("move -5 5"), 0) << runner->failure();
    ASSERT_EQ(recorder->frames.size(), 1u);
    EXPECT_FLOAT_EQ(recorder->frames[0].axisX, -5);
    EXPECT_FLOAT_EQ(recorder->frames[0].axisY, -5);
}

TEST_F(ScriptInputTest, KeyIsHeldForItsSeconds) {
    ASSERT_EQ(Play("key Escape\nkey Escape 0.5"), 0) << runner->failure();
    const auto& f = recorder->frames;
    // A tap: down in one frame, up in the next; then down, held 30 frames, up.
    ASSERT_EQ(f.size(), 2u + 30u + 1u);
    EXPECT_TRUE(f[0].keyDown && f[0].keyHeld);
    EXPECT_TRUE(f[1].keyUp && !f[1].keyHeld);
    EXPECT_TRUE(f[2].keyDown);
    for (size_t i = 2; i < 32; ++i) EXPECT_TRUE(f[i].keyHeld) << i;
    EXPECT_TRUE(f[32].keyUp);
}

TEST_F(ScriptInputTest, WaitCountsRealFrameTimeEvenWhenTheGameIsPaused) {
    engine->time().timeScale = 0;
    ASSERT_EQ(Play("wait 1"), 0) << runner->failure();
    EXPECT_EQ(frames, 60);
}

TEST_F(ScriptInputTest, PressOffTheScreenFails) {
    ASSERT_EQ(Play("press 1281 10"), 1);
    EXPECT_NE(runner->failure().find("found: the point is off the 1280x720 screen"), std::string::npos)
        << runner->failure();
    EXPECT_TRUE(recorder->frames.empty());
}

TEST_F(ScriptInputTest, PointsOfAnotherWindowSizeAreMappedAboutTheCentreByTheHeights) {
    // Taken in a 640x480 window; this screen is 1280x720 (1.5 times as high).
    ASSERT_EQ(Play("screen 640 480\npointer 320 240\npress 420 140\nmove 20 -10\nrelease 0 0"), 0)
        << runner->failure();
    const auto& f = recorder->frames;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].position, Vec2(640, 360));  // the centre stays the centre
    EXPECT_EQ(f[1].position, Vec2(640 + 150, 720 - (360 - 150)));
    EXPECT_TRUE(f[1].down);
    EXPECT_FLOAT_EQ(f[2].axisX, 30);  // motion scales by the heights too
    EXPECT_FLOAT_EQ(f[2].axisY, 15);
    EXPECT_EQ(f[3].position, Vec2(640 - 480, 720 - (360 - 360)));
    EXPECT_TRUE(f[3].up);
}

TEST_F(ScriptInputTest, AReleaseWithAPointMovesAndReleasesInOneFrame) {
    ASSERT_EQ(Play("press 100 100\nrelease 130 90"), 0) << runner->failure();
    const auto& f = recorder->frames;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_TRUE(f[1].up);
    EXPECT_FLOAT_EQ(f[1].axisX, 30);
    EXPECT_FLOAT_EQ(f[1].axisY, 10);
}

TEST_F(ScriptInputTest, ListedFrameTimesAreTheRunsFramesThenTheFixedStep) {
    ASSERT_EQ(Play("frame-times 0.1*2 0.05\nwait 0.3\n"), 0) << runner->failure();
    // 0.1 + 0.1 + 0.05, then 1/60 steps until 0.3 s have passed: three more.
    EXPECT_EQ(frames, 6);
    EXPECT_NEAR(engine->time().unscaledTime, 0.25 + 3.0 / 60, 1e-9);
}

}  // namespace
}  // namespace kestra::test
