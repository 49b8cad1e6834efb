// Real drawing through OpenGL, offscreen (no X needed): meshes, images, fill amounts and
// screenshots. Skipped where no GL context can be made.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlWindowSystem.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/GameWindow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"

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

// The sky is drawn behind the meshes and fills the rest of the screen, with no trace of the
// solid background colour; looking straight up shows its top colour everywhere.
TEST_F(RenderWindowTest, TheSkyFillsWhatTheMeshesLeaveAndNeverCoversThem) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->backgroundColor = {1, 0, 1, 1};
    cam->skyTopColor = {0, 0, 1, 1};
    cam->skyHorizonColor = {0, 1, 0, 1};
    cam->groundColor = {0, 1, 0, 1};
    Frames(1);
    renderer->RenderFrame();
    ExpectColour(renderer->ReadPixel(640, 360), 1, 0, 0);  // the cube, in front of the sky
    for (auto [x, y] : {std::pair{5, 400}, std::pair{1275, 700}, std::pair{640, 600}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        Color c = renderer->ReadPixel(x, y);
        EXPECT_LT(c.r, 0.02);  // no magenta background
        EXPECT_GT(c.g + c.b, 0.9);
    }
    cam->transform()->SetEulerAngles({-90, 0, 0});
    Frames(1);
    renderer->RenderFrame();
    ExpectColour(renderer->ReadPixel(640, 360), 0, 0, 1);
}

// Only what the camera sees is drawn: a mesh behind the camera or off to the side costs no draw.
TEST_F(RenderWindowTest, MeshesOutOfViewAreNotDrawn) {
    Frames(1);
    renderer->RenderFrame();
    const int withBox = renderer->drawCalls();
    Transform& box = engine->world().Find("Box")->transform();
    for (Vec3 where : {Vec3{0, 0, -10}, Vec3{50, 0, 0}, Vec3{0, -40, 5}}) {
        box.SetPosition(where);
        Frames(1);
        renderer->RenderFrame();
        EXPECT_EQ(renderer->drawCalls(), withBox - 1);
    }
    box.SetPosition({5, 0, 0});  // at the right edge: partly in view
    Frames(1);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->drawCalls(), withBox);
    ExpectColour(renderer->ReadPixel(1279, 360), 1, 0, 0);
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

namespace {
// A ground plane in sunlight with a raised box over part of it, seen from above at an angle.
class RenderLightTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WriteScene("Lit", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 12, -12], "rotation": [45, 0, 0]},
           "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Sun", "transform": {"rotation": [90, 0, 0]}, "components": [{"type": "Light"}]},
          {"name": "Ground", "transform": {"scale": [3, 1, 3]},
           "components": [{"type": "MeshRenderer", "mesh": "Plane", "color": [0.8, 0.8, 0.8, 1]}]},
          {"name": "Roof", "transform": {"position": [-4, 3, 0], "scale": [4, 0.2, 4]},
           "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.8, 0.2, 0.2, 1]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [
              {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 80]},
              {"type": "Text", "text": "IIII", "fontSize": 60, "color": [1, 1, 1, 1],
               "outlineColor": [0, 0, 1, 1], "outlineWidth": 4}]}]}]})");
        MakeEngine();
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Lit"));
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
    // The ground's brightness where a world point on it shows.
    float GroundAt(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        Color c = renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        return c.r + c.g + c.b;
    }
    Renderer* renderer = nullptr;
};
}  // namespace

// The sun straight overhead: the ground under the raised box is in its shadow, the ground beside
// it is not; a light that casts no shadows, or no light at all, leaves it unshadowed.
TEST_F(RenderLightTest, TheSunCastsShadowsOnTheGround) {
    Frames(1);
    renderer->RenderFrame();
    const float shaded = GroundAt({-4, 0, 0}), open = GroundAt({6, 0, 0});
    EXPECT_LT(shaded, open * 0.6f);
    engine->world().Find("Sun")->GetComponent<Light>()->shadows = false;
    Frames(1);
    renderer->RenderFrame();
    EXPECT_NEAR(GroundAt({-4, 0, 0}), open, 0.05f);
}

// Faces turned from the sun still get the hemisphere's light, and fog takes the far ground to the
// fog colour.
TEST_F(RenderLightTest, AmbientLightsFacesAwayFromTheSunAndFogReachesItsColour) {
    engine->world().Find("Sun")->transform().SetEulerAngles({-90, 0, 0});  // shining upwards
    Frames(1);
    renderer->RenderFrame();
    EXPECT_GT(GroundAt({6, 0, 0}), 0.1f);
    Camera* cam = Camera::main();
    cam->fog = true;
    cam->fogColor = {0, 1, 0, 1};
    cam->fogStart = 0.5f;
    cam->fogEnd = 1;
    Frames(1);
    renderer->RenderFrame();
    Vec3 s = cam->WorldToScreenPoint({6, 0, 0});
    ExpectColour(renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y)), 0, 1, 0);
}

// A label with an outline shows the outline colour just outside its glyphs.
TEST_F(RenderLightTest, OutlinedTextShowsItsOutline) {
    Frames(1);
    renderer->RenderFrame();
    bool white = false, blue = false;
    for (int x = 0; x < 300; ++x) {
        Color c = renderer->ReadPixel(x, 720 - 40);
        white = white || (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f);
        blue = blue || (c.b > 0.9f && c.r < 0.1f && c.g < 0.1f);
    }
    EXPECT_TRUE(white);
    EXPECT_TRUE(blue);
}
