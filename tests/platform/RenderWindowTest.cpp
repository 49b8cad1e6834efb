// Real drawing through OpenGL, offscreen (no X needed): meshes, images, fill amounts and
// screenshots. Skipped where no GL context can be made.
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/GameWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlWindowSystem.h"

using namespace kestra;
using namespace kestra::test;

namespace {
class RenderWindowTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WriteScene("Draw", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
           "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Box", "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [1, 0, 0, 1], "lit": false}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Green", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100]},
              {"type": "Image", "color": [0, 1, 0, 1]}]},
            {"name": "Bar", "components": [
              {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 50]},
              {"type": "Image", "color": [0, 0, 1, 1], "fillAmount": 0.5}]}]}]})");
        MakeEngine();
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Draw"));
        // Set up as a windowed run sets it up, through the back end's interface.
        WindowSystem& system = SdlWindowSystem();
        std::unique_ptr<GameWindow> owned = system.MakeWindow();
        std::string error;
        if (!owned->Open(1280, 720, "test", &error)) GTEST_SKIP() << "no GL context here: " << error;
        GameWindow& w = *owned;
        engine->SetService<GameWindow>(std::move(owned));
        engine->SetService<Renderer>(system.MakeRenderer(w));
        renderer = engine->FindService<Renderer>();
        w.Poll(engine->Service<InputState>());
    }
    Renderer* renderer = nullptr;
};

void ExpectColour(Color c, float r, float g, float b) {
    EXPECT_NEAR(c.r, r, 0.02);
    EXPECT_NEAR(c.g, g, 0.02);
    EXPECT_NEAR(c.b, b, 0.02);
}
}  // namespace

TEST_F(RenderWindowTest, TheFrameShowsTheMeshAndTheCanvasOnTop) {
    Frames(1);
    renderer->RenderFrame();
    ExpectColour(renderer->ReadPixel(640, 360), 1, 0, 0);  // the cube at the centre
    ExpectColour(renderer->ReadPixel(5, 400), 0, 0, 0);    // background
    ExpectColour(renderer->ReadPixel(50, 50), 0, 1, 0);    // the image at the bottom-left
    ExpectColour(renderer->ReadPixel(1130, 25), 0, 0, 1);  // the filled half of the bar
    ExpectColour(renderer->ReadPixel(1230, 25), 0, 0, 0);  // its empty half
}

TEST_F(RenderWindowTest, HiddenRendererDrawsNothingAndScreenshotsAreWritten) {
    engine->world().Find("Box")->components()[0]->SetEnabled(false);
    Frames(1);
    renderer->RenderFrame();
    ExpectColour(renderer->ReadPixel(640, 360), 0, 0, 0);
    std::string file = dir.File("shot.png");
    std::string error;
    ASSERT_TRUE(SaveScreenshot(*engine, file, &error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

TEST_F(EngineTest, HeadlessScreenshotWritesNothingAndSaysWhy) {
    MakeEngine();
    std::string error;
    EXPECT_FALSE(SaveScreenshot(*engine, dir.File("none.png"), &error));
    EXPECT_NE(error.find("headless"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
}
