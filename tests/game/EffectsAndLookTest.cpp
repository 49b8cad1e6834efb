// The short-lived effects (grow, then go; a detached flash stays where it was spawned), the
// atmosphere putting a mode's sky, fog and sun on the camera and the light, and the amount
// labels following the inventory.
#include <gmock/gmock.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "ScriptingFixture.h"
#include "game/combat/CameraKick.h"
#include "game/combat/EnemyLook.h"
#include "game/combat/FlyingBits.h"
#include "game/combat/ShortLivedEffect.h"
#include "game/screens/InventoryAmountLabel.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "kit/session/GameManager.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/motion/Animator.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"
#include "platform/ui/Text.h"

namespace kestra::test {
namespace {

// The tests share one order: write the scene and the content it needs, start the engine, load the
// scene, then step frames of a chosen length. Objects are looked up by name after loading, as a
// load makes them anew.
class EffectsAndLookTest : public ScriptingFixture {};

TEST_F(EffectsAndLookTest, AnEffectGrowsOverItsLifetimeThenDestroysItself) {
    WriteScene("S", R"({ "objects": [
      { "name": "Gun", "transform": { "position": [1, 2, 3] }, "children": [
        { "name": "Flash", "transform": { "scale": [2, 2, 2] },
          "components": [ { "type": "ShortLivedEffect", "lifetime": 0.4, "startScale": 0.5, "endScale": 1.5, "detach": true } ] } ] } ] })");
    StartEngine();
    Load("S");
    GameObject* flash = Find("Flash");
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->transform().parent(), nullptr) << "detached at creation";
    EXPECT_NEAR(flash->transform().position().z, 3, 1e-5) << "where its parent put it";
    // The start scale multiplies the authored one, 2 * 0.5 = 1, and is in place before the first
    // frame.
    EXPECT_NEAR(flash->transform().localScale().x, 1, 1e-5);
    Find("Gun")->transform().SetPosition({10, 0, 0});
    Frames(2, 0.1);
    // At 0.2 of 0.4 seconds the factor is halfway from 0.5 to 1.5, so the authored 2 is shown at 2
    // * 1 = 2.
    EXPECT_NEAR(flash->transform().localScale().x, 2, 1e-4) << "half way: half of the growth";
    EXPECT_NEAR(flash->transform().position().x, 1, 1e-5) << "the gun moving away leaves it";
    Frames(3, 0.1);
    // Now 0.5 seconds in, past the lifetime. The object is looked up again because the pointer
    // taken earlier no longer refers to a living one.
    EXPECT_EQ(Find("Flash"), nullptr);
}

// Sparks fly out from the burst's centre and fall, shrinking, and the burst is gone after its
// lifetime; a tracer spans from where it was made to its end and thins away.
TEST_F(EffectsAndLookTest, BurstsFlyOutAndTracersSpanTheShot) {
    // Each spark's offset from the burst gives its direction: 0.1 to the right flies right, -0.1
    // flies left. The tracer starts at the origin and gets its far end from the scene.
    WriteScene("S", R"({ "objects": [
      { "name": "Burst", "transform": { "position": [0, 5, 0] },
        "components": [ { "type": "FlyingBits", "lifetime": 0.4, "speed": 10, "gravity": 10, "endScale": 0 } ],
        "children": [ { "name": "Right", "transform": { "position": [0.1, 0, 0], "scale": [0.2, 0.2, 0.2] } },
                      { "name": "Left", "transform": { "position": [-0.1, 0, 0], "scale": [0.2, 0.2, 0.2] } } ] },
      { "name": "Streak", "transform": { "position": [0, 0, 0] },
        "components": [ { "type": "Tracer", "to": [0, 0, 10], "width": 0.1, "lifetime": 0.3 } ] } ] })");
    StartEngine();
    Load("S");
    // At 0.2 seconds both effects are still alive, the burst halfway through its 0.4 and the
    // tracer two thirds through its 0.3.
    Frames(2, 0.1);
    ASSERT_NE(Find("Right"), nullptr);
    ASSERT_NE(Find("Streak"), nullptr);
    Vec3 right = Find("Right")->transform().position(), left = Find("Left")->transform().position();
    // A speed of 10 for 0.2 seconds carries a spark about 2 units, so a bound of 1 proves the
    // flight without fixing the exact path.
    EXPECT_GT(right.x, 1);
    EXPECT_LT(left.x, -1);
    EXPECT_NEAR(Find("Right")->transform().localScale().x, 0.1f, 0.02f) << "half way: half the size";
    Transform& streak = Find("Streak")->transform();
    // The streak is one object stretched along its own z: from 0 to 10 its middle is at 5, its
    // length 10 is the z scale, and its forward points at the far end.
    EXPECT_NEAR(streak.position().z, 5, 1e-4) << "centred between its ends";
    EXPECT_NEAR(streak.localScale().z, 10, 1e-4);
    EXPECT_NEAR(streak.forward().z, 1, 1e-4);
    EXPECT_LT(streak.localScale().x, 0.1f);
    // Half a second in all, beyond both lifetimes.
    Frames(3, 0.1);
    EXPECT_EQ(Find("Burst"), nullptr);
    EXPECT_EQ(Find("Streak"), nullptr);
}

// A shot kicks the drawn view up and it settles back; a hit shakes it and shows the red flash,
// which goes when the shake ends. Paused (time scale 0), both stand still.
TEST_F(EffectsAndLookTest, TheViewKicksOnAShotAndShakesAndFlashesOnAHit) {
    // The flash image starts inactive and is handed to the kick by its id, so its being active
    // later can be put down to the hit.
    WriteScene("S", R"({ "objects": [
      { "name": "Main Camera", "tag": "MainCamera",
        "components": [ { "type": "Camera" }, { "type": "CameraKick", "kickDegrees": 2, "kickTime": 0.2,
                          "shakeTime": 0.4, "hitFlash": { "ref": "flash" } } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "id": "flash", "name": "Flash", "active": false,
          "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] } ] })");
    StartEngine();
    Load("S");
    Camera* cam = Camera::main();
    CameraKick* kick = CameraKick::Find();
    ASSERT_NE(kick, nullptr);
    kick->Kick();
    Frames(1, 0.05);
    // The kick lives in viewOffset, a rotation drawn on top of the camera's own. Turning the
    // forward vector by it shows where the picture points; 2 degrees at full kick would lift y to
    // about 0.035.
    Vec3 up = cam->viewOffset * Vec3::Forward();
    EXPECT_GT(up.y, 0.005f) << "the view turns upwards";
    // The camera's transform stays level, so whatever aims by it is not moved by the recoil.
    EXPECT_NEAR((cam->transform()->rotation() * Vec3::Forward()).y, 0, 1e-5) << "the aim does not";
    // With the frame before, 0.25 seconds have gone, more than the kick time of 0.2.
    Frames(4, 0.05);
    EXPECT_NEAR((cam->viewOffset * Vec3::Forward()).y, 0, 1e-5) << "settled";

    kick->Hit();
    Frames(1, 0.05);
    GameObject* flash = Find("Flash");
    EXPECT_TRUE(flash->activeSelf());
    Time::SetTimeScale(0);
    // A copy of the offset in the middle of the shake. A dot product of 1 between two unit
    // quaternions means the same rotation, so the later comparison shows no movement.
    Quat held = cam->viewOffset;
    // Half a second of frames, longer than the shake time of 0.4: if the pause did not hold, the
    // shake would be over and the flash gone.
    Frames(10, 0.05);
    EXPECT_NEAR(cam->viewOffset.Dot(held), 1, 1e-6) << "paused, the shake stands still";
    EXPECT_TRUE(flash->activeSelf());
    // Game time has to run again before the last frames, or the shake could not reach its end.
    Time::SetTimeScale(1);
    Frames(10, 0.05);
    EXPECT_FALSE(flash->activeSelf());
    EXPECT_NEAR((cam->viewOffset * Vec3::Forward()).z, 1, 1e-5);
}

// An enemy's figure takes one of its mode's looks, the same one for the same enemy on every run;
// a mode without looks keeps the renderer's own model.
TEST_F(EffectsAndLookTest, AnEnemyFigureTakesALookOfTheModePlayed) {
    // The models are copied from the game's content into the test's own content folder, under the
    // same names the scene uses. This comes before the engine starts and the scene loads them.
    for (const char* model : {"Enemy", "Enemies/Raider", "Enemies/Scout"}) {
        std::ifstream in(std::string(KESTRA_CONTENT_DIR) + "/models/" + model + ".glb", std::ios::binary);
        Write(std::string("models/") + model + ".glb", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    WriteScene("S", R"({ "objects": [
      { "name": "Enemy A", "children": [ { "name": "Figure A", "components": [
          { "type": "EnemyLook", "looks": [ { "mode": "Endless", "models": ["Enemies/Raider", "Enemies/Scout"] } ] },
          { "type": "ModelRenderer", "model": "Enemy" } ] } ] },
      { "name": "Enemy B", "children": [ { "name": "Figure B", "components": [
          { "type": "EnemyLook", "looks": [ { "mode": "Endless", "models": ["Enemies/Raider", "Enemies/Scout"] } ] },
          { "type": "ModelRenderer", "model": "Enemy" } ] } ] } ] })");
    StartEngine();
    // The mode is set before the load, as the look is already chosen when the load returns: no
    // frame is stepped before the model names are read.
    GameManager::Instance().CurrentMode = "Endless";
    Load("S");
    std::vector<std::string> picked;
    for (const char* figure : {"Figure A", "Figure B"}) {
        auto* r = Find(figure)->GetComponent<ModelRenderer>();
        ASSERT_TRUE(r->model);
        EXPECT_THAT(r->model.name, ::testing::AnyOf("Enemies/Raider", "Enemies/Scout")) << figure;
        picked.push_back(r->model.name);
    }
    // Which enemy gets which look is left open; what counts is that the two differ and that a
    // reload repeats the choice.
    EXPECT_NE(picked[0], picked[1]) << "two enemies of a level show both looks";
    Load("S");
    EXPECT_EQ(Find("Figure A")->GetComponent<ModelRenderer>()->model.name, picked[0])
        << "the same on a reload";
    // The looks list names Endless alone, so under Default nothing matches and the renderer's
    // authored model remains.
    GameManager::Instance().CurrentMode = "Default";
    Load("S");
    EXPECT_EQ(Find("Figure A")->GetComponent<ModelRenderer>()->model.name, "Enemy");
}

// A felled enemy lies where it stood, at its size, and away from the rider: the enemy, figure and
// all, faces the camera until it turns to fire, and the figure's fall goes backwards from where
// it faces, not towards the rider who rides on over the spot.
TEST_F(EffectsAndLookTest, AFigureFacesTheRiderAndFallsAwayFromHim) {
    std::ifstream in(std::string(KESTRA_CONTENT_DIR) + "/models/Enemy.glb", std::ios::binary);
    Write("models/Enemy.glb", std::string(std::istreambuf_iterator<char>(in), {}));
    // The enemy's origin is 0.9 above the ground and the figure hangs 0.9 below it, which puts the
    // figure's feet at height 0, where the fall is measured.
    WriteScene("S", R"({ "objects": [
      { "name": "Camera", "transform": { "position": [0, 1.4, -10] }, "components": [ { "type": "Camera" } ] },
      { "name": "Enemy A", "tag": "Enemy", "transform": { "position": [1, 0.9, 0] }, "components": [
          { "type": "Animator", "defaultState": "Idle", "states": [ { "name": "Idle" }, { "name": "Death" } ],
            "transitions": [ { "trigger": "Death", "to": "Death" } ] } ],
        "children": [ { "name": "Figure", "transform": { "position": [0, -0.9, 0] }, "components": [
          { "type": "EnemyLook" },
          { "type": "ModelRenderer", "model": "Enemy", "blendTime": 0.2 } ] } ] } ] })");
    StartEngine();
    Load("S");
    Frames(2);
    Transform* enemy = &Find("Enemy A")->transform();
    Transform* figure = &Find("Figure")->transform();
    // From the enemy at x 1, z 0 to the camera at x 0, z -10, with the height difference left out
    // so that the facing is compared on the level.
    Vec3 toCamera = Vec3(-1, 0, -10).Normalized();
    EXPECT_GT(enemy->forward().Dot(toCamera), 0.99f) << "watches the rider coming on";
    EXPECT_GT(figure->forward().Dot(enemy->forward()), 0.9999f) << "the figure with it";

    // The enemy turns to the rider, as it does to fire; the figure turns with it.
    enemy->LookAt(Vec3{0, 0.9f, -4});
    // The point looked at lies at the enemy's own height of 0.9, so the turn brings no tilt that
    // would skew the fall.
    Frames(1);
    EXPECT_GT(figure->forward().Dot(enemy->forward()), 0.9999f);
    // Taken after the turn and before the fall, as the spot the fallen figure is measured against.
    Vec3 stood = figure->position();

    Find("Enemy A")->GetComponent<Animator>()->SetTrigger("Death");
    // Time for the 0.2 second blend and for the fall itself, so that the head is read from the
    // lying pose.
    Seconds(2);
    auto* r = Find("Figure")->GetComponent<ModelRenderer>();
    ASSERT_EQ(r->playing(), "Death");
    Vec3 head = r->NodeWorldPosition("Head");
    Vec3 rider{0, 0, -4};
    // The standing spot is about 4.12 from the rider, the root of 1 + 16, so the head has to come
    // to rest more than 5.12 away. A fall towards the rider would shorten the distance instead.
    EXPECT_GT((head - rider).Length(), (stood - rider).Length() + 1) << "falls away from the rider";
    EXPECT_LT(head.y, 0.5f) << "lies on the ground";
    // Measured on the ground plane: a figure blown up in size or shifted by the clip would put its
    // head beyond 2 units.
    EXPECT_LT((Vec3(head.x, 0, head.z) - Vec3(stood.x, 0, stood.z)).Length(), 2.0f)
        << "where it stood, at its size";
    EXPECT_NEAR(figure->lossyScale().x, 1, 1e-4);
}

// The held gun keeps its place on the screen in an upright view: its x shrinks with the view's
// aspect below the one it was laid out for, and stays as laid out on wider views.
TEST_F(EffectsAndLookTest, TheHeldGunIsPlacedForTheViewsAspect) {
    WriteScene("S", R"({ "objects": [
      { "name": "Camera", "components": [ { "type": "Camera" } ] },
      { "name": "Guns", "transform": { "position": [0.45, -0.45, 1] },
        "components": [ { "type": "ViewAspectPlacement" } ] } ] })");
    StartEngine();
    Load("S");
    struct Case {
        int w, h;
        float x;
    };
    // The upright view is 0.5625 wide per height against 16:9, about 1.778, so x becomes 0.45 *
    // 0.316 = 0.142. The wider 2560x1080 keeps 0.45. The first size comes back at the end to show
    // that x is worked out from the authored place and not from the last one, which would leave it
    // shrunk.
    for (Case c : {Case{1280, 720, 0.45f}, Case{720, 1280, 0.45f * (720.0f / 1280) / (16.0f / 9)},
                   Case{2560, 1080, 0.45f}, Case{1280, 720, 0.45f}}) {
        Engine::Get().Service<InputState>().SetScreenSize(c.w, c.h);
        Frames(1);
        Vec3 p = Find("Guns")->transform().localPosition();
        EXPECT_NEAR(p.x, c.x, 1e-4) << c.w << "x" << c.h;
        // Height and depth do not depend on the aspect; the sideways offset alone is adjusted.
        EXPECT_NEAR(p.y, -0.45f, 1e-6);
        EXPECT_NEAR(p.z, 1, 1e-6);
    }
}

// A figure's clips blend: a clip played after another starts from the pose shown and reaches its
// own over the blend time; an idle named to loop keeps playing past its end.
TEST_F(EffectsAndLookTest, AFiguresClipsBlendAndItsIdleLoops) {
    std::ifstream in(std::string(KESTRA_CONTENT_DIR) + "/models/Enemy.glb", std::ios::binary);
    Write("models/Enemy.glb", std::string(std::istreambuf_iterator<char>(in), {}));
    // With followAnimator off, the clip shown is the one the test plays, and the idle loops
    // because it is named in loopClips.
    WriteScene("S", R"({ "objects": [ { "name": "Figure", "components": [
          { "type": "ModelRenderer", "model": "Enemy", "blendTime": 0.2, "loopClips": ["Idle"], "followAnimator": false } ] } ] })");
    StartEngine();
    Load("S");
    auto* r = Find("Figure")->GetComponent<ModelRenderer>();
    const ModelAsset& m = *r->model.asset;
    const size_t root = static_cast<size_t>(m.FindNode("Enemy"));
    r->Play("Idle");
    // Three seconds, so the idle has passed its end once and would count as finished if it did not
    // loop.
    Frames(30, 0.1);
    EXPECT_FALSE(r->finished()) << "the idle loops past its 2.4 s";
    const size_t head = static_cast<size_t>(m.FindNode("Head"));
    Quat before = r->pose().rotation[head];
    // A guard for the next check: if the idle left the head at rest, starting from the pose shown
    // could not be told from starting at the rest pose. The absolute value is taken because a
    // quaternion and its negative are the same rotation.
    ASSERT_LT(std::fabs(before.Dot(m.RestPose().rotation[head])), 0.9999f) << "the idle turns the head";
    r->Play("Death");
    // Read with no frame between Play and the pose, so the blend has not moved yet and the idle's
    // head must still show.
    EXPECT_NEAR(std::fabs(r->pose().rotation[head].Dot(before)), 1, 1e-5) << "starts from the pose shown";
    // The expected end pose is built apart from the renderer: the rest pose, with the fall sampled
    // over it at its full duration.
    ModelPose fallen = m.RestPose();
    const ModelClip* death = m.FindClip("Death");
    m.Sample(*death, death->duration, fallen);
    // At 1.2 seconds the blend is long over and the fall has ended, so the pose is the clip's own,
    // with nothing of the idle left in it.
    Frames(12, 0.1);
    EXPECT_TRUE(r->finished());
    EXPECT_NEAR(std::fabs(r->pose().rotation[root].Dot(fallen.rotation[root])), 1, 1e-4)
        << "lies as the clip ends";
}

TEST_F(EffectsAndLookTest, TheAtmosphereSetsTheCameraAndTheSun) {
    // The camera is authored with a plain colour and the light with no settings, so the values
    // checked below must come from the Atmosphere object.
    WriteScene("S", R"({ "objects": [
      { "name": "Sun", "components": [ { "type": "Light" } ] },
      { "name": "Main Camera", "tag": "MainCamera", "components": [ { "type": "Camera", "clearFlags": "SolidColor" } ] },
      { "name": "Mood", "components": [ { "type": "Atmosphere", "skyTopColor": "#102030", "fog": true, "fogStart": 12,
          "fogEnd": 34, "lightColor": "#ff8000", "lightIntensity": 0.5, "lightRotation": [90, 0, 0] } ] } ] })");
    StartEngine();
    Load("S");
    Frames(1);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Skybox);
    // Blue is the last pair of #102030: 0x30 is 48, and 48 / 255 is about 0.188. The tolerance is
    // smaller than one colour step, 1 / 255.
    EXPECT_NEAR(cam->skyTopColor.b, 0x30 / 255.0f, 1e-3);
    EXPECT_TRUE(cam->fog);
    EXPECT_FLOAT_EQ(cam->fogStart, 12);
    EXPECT_FLOAT_EQ(cam->fogEnd, 34);
    Light* sun = Find("Sun")->GetComponent<Light>();
    EXPECT_NEAR(sun->color.g, 0x80 / 255.0f, 1e-3);
    EXPECT_FLOAT_EQ(sun->intensity, 0.5f);
    // A light shines along its forward, which is +z unturned; a pitch of 90 degrees turns that to
    // -y.
    Vec3 down = sun->transform()->forward();
    EXPECT_NEAR(down.y, -1, 1e-4) << "pitched 90 degrees, the sun shines straight down";
}

TEST_F(EffectsAndLookTest, AnAmountLabelFollowsTheInventory) {
    // Three labels for three cases: no format given, a format with a place for the amount, and one
    // without.
    WriteScene("S", R"({ "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Coins", "components": [ { "type": "RectTransform" }, { "type": "Text" },
                                          { "type": "InventoryAmountLabel", "item": "Coins" } ] },
        { "name": "Bullets", "components": [ { "type": "RectTransform" }, { "type": "Text" },
                                            { "type": "InventoryAmountLabel", "item": "Bullet", "format": "Owned: {0}" } ] },
        { "name": "Armor", "components": [ { "type": "RectTransform" }, { "type": "Text" },
                                          { "type": "InventoryAmountLabel", "item": "Armor", "format": "x" } ] } ] } ] })");
    // The session builds its managers from these templates, so they are copied into the test's
    // content before the engine starts.
    for (const char* t : {"Kestra_InventoryManager", "Kestra_ModeManager"}) {
        std::string file = std::string("templates/Runtime Prefabs/") + t + ".json";
        std::ifstream in(std::string(KESTRA_CONTENT_DIR) + "/" + file, std::ios::binary);
        Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    StartEngine();
    // Comes before the load, so that the inventory is there when the scene's labels are made.
    InitializeSession();
    Load("S");
    Frames(1);
    // Finds the label by its path on each call, so it reads the text as it stands at that moment.
    auto text = [&](const char* path) { return Find(path)->GetComponent<Text>()->text; };
    auto* inventory = Kestra_InventoryManager::Instance();
    ASSERT_NE(inventory, nullptr);
    // The starting amount comes from the copied template, so it is read here and the later check
    // is made relative to it.
    int coins = inventory->Coins();
    EXPECT_EQ(text("Canvas/Coins"), std::to_string(coins));
    EXPECT_EQ(text("Canvas/Bullets"), "Owned: 0");
    inventory->AddCoin(-50);
    inventory->UpdateItem("Bullet", 10);
    // One frame is enough for the labels to take up both changes; nothing in the test tells them
    // to refresh.
    Frames(1);
    EXPECT_EQ(text("Canvas/Coins"), std::to_string(coins - 50));
    EXPECT_EQ(text("Canvas/Bullets"), "Owned: 10");
    EXPECT_EQ(text("Canvas/Armor"), "x0") << "a format without a place for the amount ends with it";
}

}  // namespace
}  // namespace kestra::test
