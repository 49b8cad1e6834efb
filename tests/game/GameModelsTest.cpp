// The game's own models as content uses them: every committed model loads; every enemy look is
// a figure (body, head, arms, a gun) whose "Death" clip lays it on the ground, whose "Aim",
// "Shoot", "Fire" and "Hit" clips end on the aim and whose "Idle" holds the gun low and loops; the four guns
// differ in length; what is not held stands on y = 0.
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "platform/render/ModelAsset.h"

namespace kestra {
namespace {

std::shared_ptr<const ModelAsset> Load(const std::string& name) {
    std::string error;
    auto m = LoadModelFile(std::string(KESTRA_CONTENT_DIR) + "/models/" + name + ".glb", &error);
    EXPECT_NE(m, nullptr) << error;
    return m;
}

// The highest point of the model in a pose.
float Top(const ModelAsset& m, const ModelPose& pose) {
    std::vector<Mat4> world;
    m.NodeMatrices(pose, world);
    float top = -1e9f;
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        if (m.nodes[i].mesh < 0) continue;
        for (const ModelPrimitive& p : m.meshes[static_cast<size_t>(m.nodes[i].mesh)])
            for (Vec3 v : p.mesh.positions) top = std::max(top, world[i].MultiplyPoint(v).y);
    }
    return top;
}

TEST(GameModelsTest, EveryCommittedModelLoads) {
    int count = 0;
    for (const auto& e :
         std::filesystem::recursive_directory_iterator(std::string(KESTRA_CONTENT_DIR) + "/models")) {
        if (e.path().extension() != ".glb") continue;
        SCOPED_TRACE(e.path().string());
        std::string error;
        auto m = LoadModelFile(e.path().string(), &error);
        ASSERT_NE(m, nullptr) << error;
        EXPECT_FALSE(m->meshes.empty());
        EXPECT_GT(m->boundsMax.y, m->boundsMin.y);
        // Guns are held; everything else stands on the ground.
        if (e.path().parent_path().filename() != "Guns") {
            EXPECT_NEAR(m->boundsMin.y, 0, 0.05) << "stands on the ground";
        }
        ++count;
    }
    EXPECT_GT(count, 0);
}

// Every enemy look and the simulator's target: the same parts, clips and size as the first
// figure, so that the enemies' colliders, muzzles and animator serve them all.
class GameFigureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameFigureTest, IsAFigureThatAimsFiresAndFallsOverWhenItDies) {
    auto m = Load(GetParam());
    ASSERT_TRUE(m);
    for (const char* part : {"Torso", "Head", "ArmLeft", "ArmRight", "Gun", "Muzzle"})
        EXPECT_GE(m->FindNode(part), 0) << part;
    for (const char* clip : {"Idle", "Aim", "Shoot", "Fire", "Hit", "Death"})
        EXPECT_NE(m->FindClip(clip), nullptr) << clip;
    ModelPose pose = m->RestPose();
    std::vector<Mat4> world;
    m->NodeMatrices(pose, world);
    Vec3 muzzle = world[static_cast<size_t>(m->FindNode("Muzzle"))].MultiplyPoint({});
    EXPECT_GT(muzzle.z, 0.3f) << "standing, the figure aims forward";
    EXPECT_GT(muzzle.y, 1.0f);
    float standing = Top(*m, pose);
    EXPECT_GT(standing, 1.6f);
    EXPECT_LT(standing, 2.0f);
    EXPECT_LT(m->boundsMax.x - m->boundsMin.x, 1.2f) << "within the enemy's collider's width";

    const ModelClip* death = m->FindClip("Death");
    ASSERT_NE(death, nullptr);
    m->Sample(*death, death->duration, pose);
    EXPECT_LT(Top(*m, pose), 0.6f) << "lying on the ground";
    // Felled, it lies backwards, away from the one it aimed at (the rider comes on towards it),
    // where it stood and at its size: every part within a body's length, arms thrown back and
    // the gun in hand, of where its feet were.
    m->NodeMatrices(pose, world);
    Vec3 head = world[static_cast<size_t>(m->FindNode("Head"))].MultiplyPoint({});
    EXPECT_LT(head.z, -0.8f) << "the head falls backwards";
    EXPECT_LT(Vec3(head.x, 0, head.z).Length(), 2.0f) << "lies where it fell";
    for (size_t i = 0; i < world.size(); ++i) {
        Vec3 p = world[i].MultiplyPoint({});
        EXPECT_LT(Vec3(p.x, 0, p.z).Length(), 3.1f) << "at its size: " << m->nodes[i].name;
        EXPECT_GT(p.y, -0.3f) << "not under the ground: " << m->nodes[i].name;
    }

    for (const char* clip : {"Aim", "Shoot", "Fire", "Hit"}) {
        const ModelClip* c = m->FindClip(clip);
        ASSERT_NE(c, nullptr);
        ModelPose rest = m->RestPose(), after = m->RestPose();
        m->Sample(*c, c->duration, after);
        for (const char* node : {"ArmRight", "Spine", "Head"}) {
            int i = m->FindNode(node);
            if (i < 0) continue;
            EXPECT_NEAR(Angle(after.rotation[i], rest.rotation[i]), 0, 0.1)
                << clip << " ends on the aim: " << node;
        }
    }
    // The idle holds the gun low, so that aiming shows as the gun coming up, and loops without
    // a jump.
    const ModelClip* idle = m->FindClip("Idle");
    ASSERT_NE(idle, nullptr);
    ModelPose first = m->RestPose(), last = m->RestPose();
    m->Sample(*idle, 0, first);
    m->Sample(*idle, idle->duration, last);
    const size_t arm = static_cast<size_t>(m->FindNode("ArmRight"));
    EXPECT_GT(Angle(first.rotation[arm], m->RestPose().rotation[arm]), 45) << "the gun is held low";
    for (size_t i = 0; i < first.rotation.size(); ++i)
        EXPECT_NEAR(Angle(first.rotation[i], last.rotation[i]), 0, 0.1) << "loops: " << m->nodes[i].name;
}

INSTANTIATE_TEST_SUITE_P(Looks, GameFigureTest,
                         ::testing::Values("Enemy", "Enemies/Thug", "Enemies/Raider", "Enemies/Scout",
                                           "Enemies/Drill", "Enemies/Target"));

TEST(GameModelsTest, TheFourGunsAreDistinct) {
    std::vector<float> lengths;
    for (const char* gun : {"Pistol", "Rifle", "Shotgun", "Blaster"}) {
        auto m = Load(std::string("Guns/") + gun);
        ASSERT_TRUE(m);
        float length = m->boundsMax.z - m->boundsMin.z;
        for (float other : lengths) EXPECT_GT(std::fabs(length - other), 0.05f) << gun;
        lengths.push_back(length);
        EXPECT_GT(m->boundsMax.z, 0.1f) << gun << " points forward (+z)";
        int muzzle = m->FindNode("Muzzle");
        ASSERT_GE(muzzle, 0) << gun;
        std::vector<Mat4> world;
        m->NodeMatrices(m->RestPose(), world);
        EXPECT_NEAR(world[static_cast<size_t>(muzzle)].MultiplyPoint({}).z, m->boundsMax.z, 0.05f)
            << gun << ": the muzzle is at the front";
    }
}

// A pitched roof rises to its ridge: the highest point of a building's roof slabs is along the
// middle, across the ridge, and its eaves at the sides are lower (slabs turned the wrong way
// meet in a V, high at the eaves).
struct RoofCase {
    const char* model;
    const char* roofPrefix;  // the roof's nodes: every node whose name starts with it
    bool ridgeAlongX;        // else along z
};

class GameRoofTest : public ::testing::TestWithParam<RoofCase> {};

TEST_P(GameRoofTest, RisesToTheRidge) {
    const RoofCase& c = GetParam();
    auto m = Load(c.model);
    ASSERT_TRUE(m);
    std::vector<Mat4> world;
    m->NodeMatrices(m->RestPose(), world);
    Vec3 top{0, -1e9f, 0};
    float span = 0, eaves = 1e9f;
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        if (m->nodes[i].mesh < 0 || m->nodes[i].name.rfind(c.roofPrefix, 0) != 0) continue;
        for (const ModelPrimitive& p : m->meshes[static_cast<size_t>(m->nodes[i].mesh)])
            for (Vec3 v : p.mesh.positions) {
                Vec3 w = world[i].MultiplyPoint(v);
                if (w.y > top.y) top = w;
                span = std::max(span, std::fabs(c.ridgeAlongX ? w.z : w.x));
            }
    }
    ASSERT_GT(span, 0) << "no roof nodes";
    for (size_t i = 0; i < m->nodes.size(); ++i) {
        if (m->nodes[i].mesh < 0 || m->nodes[i].name.rfind(c.roofPrefix, 0) != 0) continue;
        for (const ModelPrimitive& p : m->meshes[static_cast<size_t>(m->nodes[i].mesh)])
            for (Vec3 v : p.mesh.positions) {
                Vec3 w = world[i].MultiplyPoint(v);
                if (std::fabs(c.ridgeAlongX ? w.z : w.x) > 0.9f * span) eaves = std::min(eaves, w.y);
            }
    }
    EXPECT_LT(std::fabs(c.ridgeAlongX ? top.z : top.x), 0.25f * span) << "the highest point is on the ridge";
    EXPECT_LT(eaves, top.y - 1.0f) << "the eaves are below the ridge";
}

INSTANTIATE_TEST_SUITE_P(Buildings, GameRoofTest,
                         ::testing::Values(RoofCase{"Buildings/Mill", "Roof", false},
                                           RoofCase{"Buildings/Farmhouse", "Roof", true},
                                           RoofCase{"Buildings/Barn", "Roof", false}),
                         [](const ::testing::TestParamInfo<RoofCase>& info) {
                             std::string name = info.param.model;
                             return name.substr(name.find('/') + 1);
                         });

}  // namespace
}  // namespace kestra
