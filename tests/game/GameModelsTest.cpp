// The game's own models as content uses them: every committed model loads; the enemy is a
// figure (body, head, arms, a gun) whose "Death" clip lays it on the ground and whose "Shoot"
// clip ends where it started; the four guns differ in length; what is not held stands on y = 0.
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

TEST(GameModelsTest, TheEnemyIsAFigureThatFallsOverWhenItDies) {
    auto m = Load("Enemy");
    ASSERT_TRUE(m);
    for (const char* part : {"Torso", "Head", "ArmLeft", "ArmRight", "Gun", "Muzzle", "LegLeft", "LegRight"})
        EXPECT_GE(m->FindNode(part), 0) << part;
    ModelPose pose = m->RestPose();
    std::vector<Mat4> world;
    m->NodeMatrices(pose, world);
    Vec3 muzzle = world[static_cast<size_t>(m->FindNode("Muzzle"))].MultiplyPoint({});
    EXPECT_GT(muzzle.z, 0.5f) << "standing, the figure aims forward";
    EXPECT_GT(muzzle.y, 1.0f);
    float standing = Top(*m, pose);
    EXPECT_GT(standing, 1.6f);
    EXPECT_LT(standing, 2.0f);

    const ModelClip* death = m->FindClip("Death");
    ASSERT_NE(death, nullptr);
    m->Sample(*death, death->duration, pose);
    EXPECT_LT(Top(*m, pose), 0.6f) << "lying on the ground";

    const ModelClip* shoot = m->FindClip("Shoot");
    ASSERT_NE(shoot, nullptr);
    ModelPose rest = m->RestPose(), after = m->RestPose();
    m->Sample(*shoot, shoot->duration, after);
    int arm = m->FindNode("ArmRight");
    EXPECT_NEAR(Angle(after.rotation[arm], rest.rotation[arm]), 0, 0.1) << "the recoil comes back to the aim";
}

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

}  // namespace
}  // namespace kestra
