// Models read from glTF binaries: node hierarchy and rest transforms (mirrored into this
// engine's left-handed frame), base colours, bounds, clips sampled by the model renderer (on its
// own or following an animator's state), and clear errors for missing or broken files.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>

#include "TestSupport.h"
#include "platform/backends/gltf/GltfReader.h"
#include "platform/content/SceneManager.h"
#include "platform/content/Validator.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/motion/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ModelRenderer.h"
#include "tools/glb/GlbWriter.h"

using namespace kestra;
using namespace kestra::test;
using ::testing::HasSubstr;

namespace {

// A figure: a root with a red body box and, under it, an arm pivot holding a blue hand box.
// "Wave" turns the arm 90 degrees about x over one second; "Blink" steps the root up at 0.5 s.
glb::Scene Figure() {
    glb::Scene s;
    glb::Node root;
    root.name = "Root";
    s.AddNode(root);
    glb::Node body;
    body.name = "Body";
    body.parent = 0;
    body.translation[1] = 1;
    body.mesh = s.AddMesh(glb::Box(1, 2, 1));
    body.color[0] = 1, body.color[1] = 0, body.color[2] = 0;
    s.AddNode(body);
    glb::Node arm;
    arm.name = "Arm";
    arm.parent = 0;
    arm.translation[0] = 0.5f;  // glTF +x is the model's left
    arm.translation[1] = 1.5f;
    s.AddNode(arm);
    glb::Node hand;
    hand.name = "Hand";
    hand.parent = 2;
    hand.translation[1] = -1;
    hand.mesh = s.AddMesh(glb::Box(0.2f, 0.2f, 0.2f));
    hand.color[0] = 0, hand.color[1] = 0, hand.color[2] = 1;
    s.AddNode(hand);
    glb::Channel wave{2, "rotation", {0, 1}, {}};
    float q0[4], q1[4];
    glb::AxisAngle(1, 0, 0, 0, q0);
    glb::AxisAngle(1, 0, 0, 90, q1);
    wave.values.assign(q0, q0 + 4);
    wave.values.insert(wave.values.end(), q1, q1 + 4);
    glb::Channel blink{0, "translation", {0, 0.5f}, {0, 0, 0, 0, 3, 0}, true};
    s.clips = {{"Wave", {wave}}, {"Blink", {blink}}};
    return s;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

class ModelTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteBytes(contentDir + "/models/Figure.glb", glb::Write(Figure()));
    }
    ModelRenderer* LoadOne(const std::string& components, std::vector<std::string>* errors = nullptr) {
        WriteScene("S", R"({ "objects": [ { "name": "Thing", "components": [ )" + components + " ] } ] }");
        MakeEngine();
        std::vector<std::string> e;
        engine->scenes().LoadSceneNow("S", &e);
        if (errors) *errors = e;
        GameObject* thing = engine->world().Find("Thing");
        return thing ? thing->GetComponent<ModelRenderer>() : nullptr;
    }
};

TEST_F(ModelTest, NodesColoursAndBoundsComeFromTheFile) {
    ModelRenderer* r = LoadOne(R"({ "type": "ModelRenderer", "model": "Figure" })");
    ASSERT_TRUE(r && r->model);
    const ModelAsset& m = *r->model.asset;
    ASSERT_EQ(m.nodes.size(), 4u);
    EXPECT_EQ(m.roots, std::vector<int>{0});
    EXPECT_EQ(m.nodes[m.FindNode("Hand")].parent, m.FindNode("Arm"));
    EXPECT_EQ(m.nodes[0].children, (std::vector<int>{1, 2}));
    // glTF's +x (the model's left) is this engine's -x.
    ExpectNear(m.nodes[m.FindNode("Arm")].position, {-0.5f, 1.5f, 0}, "arm");
    ASSERT_EQ(m.meshes.size(), 2u);
    EXPECT_EQ(m.meshes[m.nodes[1].mesh][0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(m.meshes[m.nodes[3].mesh][0].color, (Color{0, 0, 1, 1}));
    ExpectNear(m.boundsMin, {-0.6f, 0, -0.5f}, "bounds min");
    ExpectNear(m.boundsMax, {0.5f, 2, 0.5f}, "bounds max");
    // The hand hangs one unit below the arm's pivot, and moves with the object.
    ExpectNear(r->nodeMatrices()[3].MultiplyPoint({}), {-0.5f, 0.5f, 0}, "hand");
    r->transform()->SetPosition({10, 0, 0});
    ExpectNear(r->NodeWorldPosition("Hand"), {9.5f, 0.5f, 0}, "hand in the world");
    ExpectNear(r->NodeWorldPosition("Tail"), {10, 0, 0}, "no such node: the object itself");
    // Faces stay outward: every box normal points away from its centre after the mirror.
    const MeshData& box = m.meshes[m.nodes[1].mesh][0].mesh;
    for (size_t i = 0; i + 2 < box.indices.size(); i += 3) {
        Vec3 a = box.positions[box.indices[i]], b = box.positions[box.indices[i + 1]],
             c = box.positions[box.indices[i + 2]];
        Vec3 face = (b - a).Cross(c - a);
        EXPECT_GT(face.Dot(a + b + c), 0) << "triangle " << i / 3 << " faces inward";
        EXPECT_GT(face.Dot(box.normals[box.indices[i]]), 0);
    }
}

TEST_F(ModelTest, ClipsInterpolateStepAndHoldTheirLastKey) {
    ModelRenderer* r = LoadOne(R"({ "type": "ModelRenderer", "model": "Figure" })");
    ASSERT_TRUE(r && r->model);
    int arm = r->model.asset->FindNode("Arm");
    r->Play("Wave");
    Frames(30, 1.0 / 60.0);  // half a second
    EXPECT_NEAR(Angle(r->pose().rotation[arm], Quat::Identity()), 45, 1.5);
    Frames(60, 1.0 / 60.0);  // past the end
    EXPECT_NEAR(Angle(r->pose().rotation[arm], Quat::Identity()), 90, 0.01);
    EXPECT_TRUE(r->finished());
    // The arm turns the hand with it: it now points forward or back from the pivot, not down.
    Vec3 hand = r->nodeMatrices()[r->model.asset->FindNode("Hand")].MultiplyPoint({});
    EXPECT_NEAR(hand.y, 1.5f, 1e-3);
    EXPECT_NEAR(std::fabs(hand.z), 1, 1e-3);

    r->Play("Blink");
    Frames(20, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(r->pose().position[0].y, 0) << "a step key holds until the next";
    Frames(20, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(r->pose().position[0].y, 3);
    EXPECT_NEAR(Angle(r->pose().rotation[arm], Quat::Identity()), 0, 0.01) << "a new clip starts from rest";

    LogCapture log;
    r->Play("Dance");
    EXPECT_TRUE(log.Contains("model 'Figure' has no clip 'Dance'"));
    EXPECT_EQ(r->playing(), "Blink");
}

TEST_F(ModelTest, AnAnimatorStateWithAClipOfItsNamePlaysIt) {
    ModelRenderer* r = LoadOne(R"({ "type": "Animator", "defaultState": "Idle",
          "states": [ { "name": "Idle" }, { "name": "Wave" } ],
          "transitions": [ { "trigger": "Wave", "to": "Wave" }, { "trigger": "Idle", "to": "Idle" } ] },
        { "type": "ModelRenderer", "model": "Figure" })");
    ASSERT_TRUE(r);
    Frames(2);
    EXPECT_EQ(r->playing(), "") << "Idle has no clip: the model rests";
    r->gameObject()->GetComponent<Animator>()->SetTrigger("Wave");
    Frames(90);
    EXPECT_EQ(r->playing(), "Wave");
    EXPECT_TRUE(r->finished());
}

TEST_F(ModelTest, FitColliderSizesTheBoxToTheModel) {
    ModelRenderer* r = LoadOne(
        R"({ "type": "BoxCollider" }, { "type": "ModelRenderer", "model": "Figure", "fitCollider": true })");
    ASSERT_TRUE(r);
    auto* box = r->gameObject()->GetComponent<BoxCollider>();
    ExpectNear(box->size, {1.1f, 2, 1}, "size");
    ExpectNear(box->center, {-0.05f, 1, 0}, "centre");
}

TEST_F(ModelTest, MissingOrBrokenModelsAreErrorsNamingThem) {
    std::string good = glb::Write(Figure());
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"Missing", "", "model 'Missing' does not exist (models/Missing.glb)"},
        {"Garbage", "this is not a model at all", "model 'Garbage' does not load"},
        {"Truncated", good.substr(0, good.size() / 2), "model 'Truncated' does not load"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.empty()) WriteBytes(contentDir + "/models/" + c.name + ".glb", c.bytes);
        std::vector<std::string> errors;
        ModelRenderer* r =
            LoadOne(std::string(R"({ "type": "ModelRenderer", "model": ")") + c.name + "\" }", &errors);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_THAT(errors[0], HasSubstr("object 'Thing'"));
        EXPECT_THAT(errors[0], HasSubstr(c.message));
        if (!c.bytes.empty()) {
            EXPECT_THAT(errors[0], HasSubstr(std::string(c.name) + ".glb"));
        }
        if (r) {
            EXPECT_FALSE(r->model);
        }
    }
    // The validator names the scene and the object.
    dir.Write("content/settings.json", R"({"startScene":"S"})");
    auto problems = ValidateContent(contentDir);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_THAT(problems[0], HasSubstr("scenes/S.json: object 'Thing': ModelRenderer.model"));
}

TEST_F(ModelTest, AModelReadsNoFileOutsideItsFolder) {
    // A text glTF whose buffer lives next to it loads; one whose buffer lies above its folder
    // does not, and the message names the file it refused.
    std::string bin(36, 0);
    WriteBytes(contentDir + "/models/Near/data.bin", bin);
    WriteBytes(contentDir + "/secret.bin", bin);
    auto gltf = [](const std::string& uri) {
        return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],"nodes":[{"name":"P","mesh":0}],
          "meshes":[{"primitives":[{"attributes":{"POSITION":0}}]}],
          "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[0,0,0]}],
          "bufferViews":[{"buffer":0,"byteLength":36}],"buffers":[{"byteLength":36,"uri":")" +
               uri + R"("}]})";
    };
    WriteBytes(contentDir + "/models/Near/Good.gltf", gltf("data.bin"));
    WriteBytes(contentDir + "/models/Near/Bad.gltf", gltf("../../secret.bin"));
    std::string error;
    EXPECT_NE(LoadModelFile(contentDir + "/models/Near/Good.gltf", &error), nullptr) << error;
    EXPECT_EQ(LoadModelFile(contentDir + "/models/Near/Bad.gltf", &error), nullptr);
    EXPECT_THAT(error, HasSubstr("outside the model's folder"));
    EXPECT_THAT(error, HasSubstr("Bad.gltf"));
}

// Without a glTF reader installed (a broken installation) a model is an error that says why,
// and a model read once a reader is back is not held back by the failure.
TEST_F(ModelTest, WithoutAReaderAModelIsAnErrorSayingWhy) {
    const std::string file = contentDir + "/models/Figure.glb";
    SetModelReader(nullptr);
    std::string error;
    EXPECT_EQ(LoadModelFile(file, &error), nullptr);
    SetModelReader(&ReadGltfModel);
    EXPECT_EQ(error, "model '" + file + "': no glTF reader is installed");
    EXPECT_NE(LoadModelFile(file, &error), nullptr) << error;
}

TEST_F(ModelTest, AModelCannotBeNamedFromOutsideTheModelsFolder) {
    std::vector<std::string> errors;
    LoadOne(R"({ "type": "ModelRenderer", "model": "../models/Figure.glb" })", &errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("model '../models/Figure.glb'"));
}

}  // namespace
