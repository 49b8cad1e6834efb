// Real drawing through OpenGL, offscreen (no X needed): meshes, images, fill amounts and
// screenshots. Skipped where no GL context can be made.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "platform/backends/sdl/SdlWindowSystem.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GameWindow.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tools/glb/GlbWriter.h"

using namespace kestra;
using namespace kestra::test;

namespace {
// An engine with a real window and renderer, set up as a windowed run sets them up, through the
// back end's interface (offscreen where there is no display).
class WindowedEngineTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    // Opens the window on the engine made by MakeEngine and installs its renderer; false, with
    // the reason, where there is no GL context.
    bool OpenWindow(std::string* error) {
        WindowSystem& system = SdlWindowSystem();
        std::unique_ptr<GameWindow> owned = system.MakeWindow();
        if (!owned->Open(1280, 720, "test", error)) return false;
        GameWindow& w = *owned;
        engine->SetService<GameWindow>(std::move(owned));
        engine->SetService<Renderer>(system.MakeRenderer(w));
        renderer = engine->FindService<Renderer>();
        w.Poll(engine->Service<InputState>());
        return true;
    }
    // The colour the last frame shows where a world point lies, seen by the main camera.
    Color At(Vec3 world) {
        Vec3 s = Camera::main()->WorldToScreenPoint(world);
        return renderer->ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Renderer* renderer = nullptr;
};

class RenderWindowTest : public WindowedEngineTest {
  protected:
    void SetUp() override {
        WindowedEngineTest::SetUp();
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
        std::string error;
        if (!OpenWindow(&error)) GTEST_SKIP() << "no GL context here: " << error;
    }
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
class RenderLightTest : public WindowedEngineTest {
  protected:
    void SetUp() override {
        WindowedEngineTest::SetUp();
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
        std::string error;
        if (!OpenWindow(&error)) GTEST_SKIP() << "no GL context here: " << error;
    }
    // The ground's brightness where a world point on it shows.
    float GroundAt(Vec3 world) {
        Color c = At(world);
        return c.r + c.g + c.b;
    }
};
}  // namespace

// The sun straight overhead: the ground under the raised box is in its shadow, the ground beside
// it is not; a light that casts no shadows leaves it unshadowed. (The same spots are compared:
// the ground's tint differs from place to place.)
TEST_F(RenderLightTest, TheSunCastsShadowsOnTheGround) {
    Frames(1);
    renderer->RenderFrame();
    const float shaded = GroundAt({-4, 0, 0}), open = GroundAt({6, 0, 0});
    engine->world().Find("Sun")->GetComponent<Light>()->shadows = false;
    Frames(1);
    renderer->RenderFrame();
    const float unshadowed = GroundAt({-4, 0, 0});
    EXPECT_LT(shaded, unshadowed * 0.6f);
    EXPECT_NEAR(GroundAt({6, 0, 0}), open, 0.02f);
}

// The shadow map is not redrawn every frame, yet a caster that moves has its shadow follow it
// within two frames, and a caster that appears casts one; the shadow it left goes with it.
TEST_F(RenderLightTest, AShadowFollowsItsCasterWithinTwoFrames) {
    Frames(1);
    renderer->RenderFrame();
    const float open = GroundAt({3, 0, 0});
    GameObject* roof = engine->world().Find("Roof");
    roof->transform().SetPosition({0, -100, 0});
    Frames(1);
    renderer->RenderFrame();
    const float unshadowedThere = GroundAt({-4, 0, 0});
    for (int frame = 0; frame < 3; ++frame) {
        const float x = frame % 2 == 0 ? 3.0f : -4.0f, other = frame % 2 == 0 ? -4.0f : 3.0f;
        roof->transform().SetPosition({x, 3, 0});
        Frames(1);
        renderer->RenderFrame();
        SCOPED_TRACE(frame);
        EXPECT_LT(GroundAt({x, 0, 0}), (x > 0 ? open : unshadowedThere) * 0.6f);
        EXPECT_GT(GroundAt({other, 0, 0}), (other > 0 ? open : unshadowedThere) * 0.9f);
    }
}

// The lit ground is tinted from place to place, and on average keeps its colour: a box's top of
// the ground's colour, in its place and lit alike, is not tinted.
TEST_F(RenderLightTest, TheGroundVariesAndKeepsItsColourOnAverage) {
    engine->world().Find("Sun")->GetComponent<Light>()->shadows = false;
    engine->world().Find("Roof")->transform().SetPosition({0, -100, 0});
    Frames(1);
    renderer->RenderFrame();
    float sum = 0, lo = 1e9f, hi = 0;
    int n = 0;
    for (float x = -13; x <= 13; x += 1.3f)
        for (float z = -6; z <= 10; z += 1.3f) {
            const float v = GroundAt({x, 0, z});
            sum += v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ++n;
        }
    EXPECT_GT(hi - lo, 0.1f) << "the ground is one flat colour";
    // The ground is put away for it: the clang build of the suite showed the ground through the
    // block's top at the point compared, though the top lies above it.
    GameObject* block = engine->world().Find("Roof");
    block->transform().SetPosition({0, -0.49f, 0});
    block->transform().SetLocalScale({40, 1, 40});
    block->GetComponent<MeshRenderer>()->color = {0.8f, 0.8f, 0.8f, 1};
    engine->world().Find("Ground")->GetComponent<MeshRenderer>()->SetEnabled(false);
    Frames(1);
    renderer->RenderFrame();
    EXPECT_NEAR(sum / n, GroundAt({0, 0, 2}), 0.08f);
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
    ExpectColour(At({6, 0, 0}), 0, 1, 0);
}

// The fog is worked out at the vertices: across the ground, whose faces straddle the fog's start
// and end, each pixel still shows the colour mixed by its own distance, to within a shade, where
// the faces are small beside the ramp (here a cell is a fifth of it; in a level, a tenth).
TEST_F(RenderLightTest, FogFollowsTheDistanceAcrossFacesThatStraddleItsRamp) {
    engine->world().Find("Sun")->GetComponent<Light>()->shadows = false;
    engine->world().Find("Roof")->transform().SetPosition({0, -100, 0});
    Frames(1);
    renderer->RenderFrame();
    Camera* cam = Camera::main();
    const Vec3 eye = cam->transform()->position(), forward = cam->transform()->forward();
    std::vector<std::pair<Vec3, Color>> clear;
    for (float z = -8; z <= 12; z += 0.7f) {
        const Vec3 at{1.1f, 0, z};
        clear.push_back({at, At(at)});
    }
    cam->fog = true;
    cam->fogColor = {0, 1, 0, 1};
    cam->fogStart = 8;
    cam->fogEnd = 27;
    Frames(1);
    renderer->RenderFrame();
    int ramp = 0;
    for (const auto& [at, unfogged] : clear) {
        const float depth = (at - eye).Dot(forward);
        const float f = std::clamp((cam->fogEnd - depth) / (cam->fogEnd - cam->fogStart), 0.0f, 1.0f);
        if (f > 0 && f < 1) ++ramp;
        // Mixed in linear light: the frame shows the square root of it.
        auto mixed = [&](float fogged, float clearShown) {
            return std::sqrt(fogged * (1 - f) + clearShown * clearShown * f);
        };
        Color c = At(at);
        SCOPED_TRACE("depth " + std::to_string(depth));
        EXPECT_NEAR(c.r, mixed(0, unfogged.r), 0.04f);
        EXPECT_NEAR(c.g, mixed(1, unfogged.g), 0.04f);
        EXPECT_NEAR(c.b, mixed(0, unfogged.b), 0.04f);
    }
    EXPECT_GT(ramp, 6) << "too few of the points lie on the fog's ramp";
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

namespace {
// Models drawn from glTF: "Pair" is a red box with a blue box beside it (on its +x side in this
// engine); its clip "Lift" steps the blue box 2 up at once and holds it there.
glb::Scene Pair() {
    glb::Scene s;
    glb::Node root;
    root.name = "Root";
    s.AddNode(root);
    glb::Node red;
    red.name = "Red";
    red.parent = 0;
    red.mesh = s.AddMesh(glb::Box(1, 1, 1));
    red.color[0] = 1, red.color[1] = 0, red.color[2] = 0;
    s.AddNode(red);
    glb::Node blue;
    blue.name = "Blue";
    blue.parent = 0;
    blue.translation[0] = -1.5f;  // glTF -x is this engine's +x
    blue.mesh = s.AddMesh(glb::Box(1, 1, 1));
    blue.color[0] = 0, blue.color[1] = 0, blue.color[2] = 1;
    s.AddNode(blue);
    glb::Channel lift{2, "translation", {0, 0.01f}, {-1.5f, 0, 0, -1.5f, 2, 0}, true};
    s.clips = {{"Lift", {lift}}};
    return s;
}

class RenderModelTest : public WindowedEngineTest {
  protected:
    void SetUp() override {
        WindowedEngineTest::SetUp();
        std::filesystem::create_directories(contentDir + "/models");
        std::ofstream(contentDir + "/models/Pair.glb", std::ios::binary) << glb::Write(Pair());
        WriteScene("Models", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0, -12]},
           "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Left", "transform": {"position": [-4, 0, 0]},
           "components": [{"type": "ModelRenderer", "model": "Pair", "lit": false}]},
          {"name": "Right", "transform": {"position": [2, 0, 0]},
           "components": [{"type": "ModelRenderer", "model": "Pair", "lit": false}]}]})");
        MakeEngine();
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Models", &errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        std::string error;
        if (!OpenWindow(&error)) GTEST_SKIP() << "no GL context here: " << error;
    }
};
}  // namespace

// Models in their rest pose show each part in its colour and place, and every copy of one model
// file costs no more draw calls than one; a posed copy shows its parts where its pose puts them.
TEST_F(RenderModelTest, ModelsAtRestAndPosedShowEveryPartInItsPlace) {
    Frames(1);
    renderer->RenderFrame();
    for (float x : {-4.0f, 2.0f}) {
        SCOPED_TRACE(x);
        ExpectColour(At({x, 0, 0}), 1, 0, 0);
        ExpectColour(At({x + 1.5f, 0, 0}), 0, 0, 1);
        ExpectColour(At({x + 1.5f, 2, 0}), 0, 0, 0);
    }
    const int both = renderer->drawCalls();
    GameObject* right = engine->world().Find("Right");
    right->SetActive(false);
    Frames(1);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->drawCalls(), both);

    right->SetActive(true);
    right->GetComponent<ModelRenderer>()->Play("Lift");
    Frames(2);
    renderer->RenderFrame();
    ExpectColour(At({2, 0, 0}), 1, 0, 0);
    ExpectColour(At({3.5f, 0, 0}), 0, 0, 0);
    ExpectColour(At({3.5f, 2, 0}), 0, 0, 1);
    ExpectColour(At({-2.5f, 0, 0}), 0, 0, 1);  // the copy at rest is as it was
}

// A sprite whose file states more pixels than a picture may have is not decoded: the frame is
// drawn without it and the log names the file, once.
TEST_F(RenderWindowTest, AnOversizedSpriteIsLeftOutNamingItsFile) {
    std::filesystem::create_directories(contentDir + "/sprites");
    // A PNG header stating 10000 x 10000 pixels, and nothing after it.
    std::string header("\x89PNG\r\n\x1a\n", 8);
    for (uint32_t v : {13u, 0x49484452u, 10000u, 10000u, 0x08060000u})
        for (int shift : {24, 16, 8, 0}) header.push_back(static_cast<char>((v >> shift) & 0xff));
    header += std::string(5, '\0');
    std::ofstream(contentDir + "/sprites/huge.png", std::ios::binary) << header;
    Image* image = engine->world().Find("Green")->GetComponent<Image>();
    image->SetSprite("huge");
    LogCapture log;
    for (int i = 0; i < 2; ++i) {
        Frames(1);
        renderer->RenderFrame();
    }
    ExpectColour(renderer->ReadPixel(640, 360), 1, 0, 0);  // the rest of the frame is drawn
    int errors = 0;
    for (const LogCapture::Line& line : log.Lines())
        if (line.level == LogLevel::Error) {
            ++errors;
            EXPECT_NE(line.text.find("huge.png"), std::string::npos) << line.text;
            EXPECT_NE(line.text.find("10000 x 10000 pixels"), std::string::npos) << line.text;
        }
    EXPECT_EQ(errors, 1);
}

namespace {
// Two labels over a black screen, at the bottom-left: "I" in white with a red outline (its stem
// crosses the middle row of its rectangle), and a plain one above it.
class RenderTextTest : public WindowedEngineTest {
  protected:
    void SetUp() override {
        WindowedEngineTest::SetUp();
        WriteScene("Text", R"({"objects": [
          {"name": "Cam", "tag": "MainCamera",
           "components": [{"type": "Camera", "clearFlags": "SolidColor", "backgroundColor": [0, 0, 0, 1]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Label", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [300, 200]},
              {"type": "Text", "text": "I", "fontSize": 100, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
               "outlineColor": [1, 0, 0, 1], "outlineWidth": 5}]},
            {"name": "Plain", "components": [
              {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
               "anchoredPosition": [0, 400], "sizeDelta": [300, 200]},
              {"type": "Text", "text": "I", "fontSize": 100, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]}]}]})");
        MakeEngine();
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Text"));
        std::string error;
        if (!OpenWindow(&error)) GTEST_SKIP() << "no GL context here: " << error;
        if (!FontAtlas::Get(FontStyle::Normal, 100)) GTEST_SKIP() << "DejaVu Sans is not installed";
        label = engine->world().Find("Label")->GetComponent<Text>();
        plain = engine->world().Find("Plain")->GetComponent<Text>();
    }
    void Draw() {
        Frames(1);
        renderer->RenderFrame();
    }
    // Where a row shows the glyph's fill (green: white, also at half alpha) and its outline
    // (reddish), in pixels from the left.
    struct Row {
        int fillStart = -1, fillEnd = -1, redStart = -1, redEnd = -1;
        std::vector<Color> pixels;
    };
    Row Scan(int y) {
        Row row;
        for (int x = 0; x < 700; ++x) {
            Color c = renderer->ReadPixel(x, y);
            row.pixels.push_back(c);
            if (c.g > 0.3f) {
                if (row.fillStart < 0) row.fillStart = x;
                row.fillEnd = x;
            }
            if (c.r > 0.3f && c.g < 0.3f) {
                if (row.redStart < 0) row.redStart = x;
                row.redEnd = x;
            }
        }
        return row;
    }
    Text* label = nullptr;
    Text* plain = nullptr;
};
}  // namespace

// The outline lies around the fill, as wide as asked in canvas units (which the canvas scales
// to pixels), up to the widest the font size holds; wider ones are drawn that wide, and said so.
TEST_F(RenderTextTest, TheOutlineReachesAsFarAsAskedAroundTheFill) {
    struct Case {
        float width;
        int fontSize;
        float reference;  // the canvas's reference width (720 high to 1280 wide)
        float pixels;     // expected width on screen
        bool warned;
    };
    const Case cases[] = {
        {2, 100, 1280, 2, false},
        {5, 100, 1280, 5, false},
        {10, 100, 1280, 10, false},
        {5, 60, 640, 10, false},      // the canvas drawn at twice its size
        {40, 100, 1280, 12.5f, true}  // an eighth of the font's 100 pixels at most
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.fontSize));
        label->outlineWidth = c.width;
        label->fontSize = c.fontSize;
        engine->world().Find("Canvas")->GetComponent<Canvas>()->referenceResolution = {
            c.reference, c.reference * 720 / 1280};
        LogCapture log;
        Draw();
        const float scale = 1280 / c.reference;
        Row row = Scan(static_cast<int>(100 * scale));
        ASSERT_GE(row.fillStart, 0);
        ASSERT_GE(row.redStart, 0);
        EXPECT_NEAR(row.fillStart - row.redStart, c.pixels, 1.01);
        EXPECT_NEAR(row.redEnd - row.fillEnd, c.pixels, 1.01);
        // Nothing red outside the ring; the fill's middle is white.
        for (int x = 0; x < 700; ++x)
            if (x < row.redStart || x > row.redEnd) {
                EXPECT_LT(row.pixels[x].r, 0.3f) << x;
            }
        ExpectColour(row.pixels[(row.fillStart + row.fillEnd) / 2], 1, 1, 1);
        EXPECT_EQ(log.Contains("wider than its font size holds"), c.warned);
    }
}

// The outline is blended once, in its colour and the text's alpha: a half-transparent outline
// over black is half red all across its ring (nine overlapping copies would be denser).
TEST_F(RenderTextTest, TheOutlineIsBlendedOnceWithTheTextsAlpha) {
    struct Case {
        float outlineAlpha, textAlpha, red;
    };
    for (const Case& c : {Case{1, 1, 1}, Case{0.5f, 1, 0.5f}, Case{1, 0.5f, 0.5f}}) {
        SCOPED_TRACE(std::to_string(c.outlineAlpha) + " " + std::to_string(c.textAlpha));
        label->outlineWidth = 8;
        label->outlineColor.a = c.outlineAlpha;
        label->color.a = c.textAlpha;
        Draw();
        Row row = Scan(100);
        ASSERT_GE(row.fillStart, 0);
        ASSERT_GE(row.redStart, 0);
        for (int x = row.fillStart - 6; x <= row.fillStart - 2; ++x) {
            EXPECT_NEAR(row.pixels[x].r, c.red, 0.03) << x;
            EXPECT_LT(row.pixels[x].g, 0.02) << x;
        }
    }
}

// A plain label shows its fill and no outline; an outlined label of many glyphs is one draw,
// and one of each kind of text are a draw each.
TEST_F(RenderTextTest, PlainTextHasNoOutlineAndOutlinedTextIsOneDraw) {
    Draw();
    Row row = Scan(500);
    ASSERT_GE(row.fillStart, 0);
    EXPECT_EQ(row.redStart, -1);
    EXPECT_GE(Scan(100).redStart, 0);  // the outlined label, drawn in the same frame
    const int both = renderer->drawCalls();
    label->color.a = 0;
    plain->color.a = 0;
    Draw();
    const int none = renderer->drawCalls();
    EXPECT_EQ(both, none + 2);
    label->color.a = 1;
    label->text = "IIII\nIIII";
    Draw();
    EXPECT_EQ(renderer->drawCalls(), none + 1);
    label->text = "I";
    label->outlineColor.a = 0;  // no longer outlined: plain
    Draw();
    row = Scan(100);
    EXPECT_GE(row.fillStart, 0);
    EXPECT_EQ(row.redStart, -1);
}
