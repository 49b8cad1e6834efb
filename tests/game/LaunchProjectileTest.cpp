// The player's launcher: fire on release at the point under the cursor, the gun's turn, and the
// cursor's steering and bounds; releases that do nothing while paused or after a loss.
#include <gmock/gmock.h>

#include "CombatFixture.h"
#include "game/combat/LaunchProjectile.h"
#include "kit/session/GameManager.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace kestra::test {
namespace {

class LaunchProjectileTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        GameManager::Instance().GameStatus.clear();
        GameObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();

        cursor_ = world().CreateObject("Cursor");
        cursor_->transform().SetPosition({640, 360, 0});
        cursor_->SetActive(false);
        gun_ = world().CreateObject("Gun");
        gun_->transform().SetPosition({0, -1, 0});
        GameObject* spawn = world().CreateObject("Spawn");
        spawn->transform().SetPosition({0, -1, 0.5f});

        launcher_ = Make<LaunchProjectile>("Rig");
        launcher_->projectile = LoadTemplate("Combat/SlowBullet");
        launcher_->Gun = gun_;
        launcher_->cursor = &cursor_->transform();
        launcher_->spawnPoint = &spawn->transform();
    }
    void TearDown() override {
        GameManager::Instance().GameStatus.clear();
        Time::SetTimeScale(1);
        CombatFixture::TearDown();
    }
    InputState& In() { return engine_->Service<InputState>(); }
    void Press(Vec2 drag = {}) {
        In().QueueButton(0, true);
        if (drag.x != 0 || drag.y != 0) In().QueuePointerMotion(drag);
        Frames(1);
    }
    void Release() {
        In().QueueButton(0, false);
        Frames(1);
    }
    std::vector<Bullet*> Shots() {
        std::vector<Bullet*> out;
        for (GameObject* o : Named("Slow bullet")) out.push_back(o->GetComponent<Bullet>());
        return out;
    }
    Vec3 CursorAt() const { return cursor_->transform().position(); }

    GameObject* cursor_ = nullptr;
    GameObject* gun_ = nullptr;
    LaunchProjectile* launcher_ = nullptr;
};

TEST_F(LaunchProjectileTest, ATapFiresAtThePointUnderTheCursorAndHidesIt) {
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    Press();
    EXPECT_TRUE(cursor_->activeSelf()) << "shown while the button is held";
    Release();
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->target.z, 9.5f, 1e-3) << "the wall's face under the screen centre";
    EXPECT_NEAR(shots[0]->target.x, 0, 1e-3);
    Vec3 at = shots[0]->transform()->position();
    EXPECT_NEAR(at.y, -1, 1e-4) << "made at the spawn point";
    EXPECT_NEAR(at.z, 0.5f, 1e-4);
    EXPECT_LT(Angle(shots[0]->transform()->rotation(), Quat::Euler(0, 90, 0)), 0.01f)
        << "with the template's rotation, not the gun's";
    EXPECT_FALSE(cursor_->activeSelf());
}

TEST_F(LaunchProjectileTest, ReleasingOverEmptySkyFiresNothingButHidesTheCursor) {
    MakeWall("Far wall", {0, 0, 250});  // beyond the 200 units of range
    Frames(1);
    Press();
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_FALSE(cursor_->activeSelf());
    EXPECT_EQ(InfoLines("0"), 0) << "nothing in range: the gun does not turn";
}

struct HoldCase {
    const char* title;
    float timeScale;
    const char* status;
};

class ReleasesThatDoNothing : public LaunchProjectileTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(ReleasesThatDoNothing, NeitherFireNorHideTheCursor) {
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    Press();
    Time::SetTimeScale(GetParam().timeScale);
    GameManager::Instance().GameStatus = GetParam().status;
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(cursor_->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(States, ReleasesThatDoNothing,
                         ::testing::Values(HoldCase{"Paused", 0, ""}, HoldCase{"LevelLost", 1, "Loose"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(LaunchProjectileTest, TheCursorMovesWhilePausedButOnlyWhileHeld) {
    Time::SetTimeScale(0);
    Press({100, 50});
    EXPECT_NEAR(CursorAt().x, 740, 1e-3) << "pointer pixels x axis scale 0.1 x cursorSpeed 10";
    EXPECT_NEAR(CursorAt().y, 410, 1e-3);
    Release();
    In().QueuePointerMotion({100, 100});
    Frames(1);
    EXPECT_NEAR(CursorAt().x, 740, 1e-3) << "released: the cursor stays";
}

TEST_F(LaunchProjectileTest, WithoutACameraNothingFiresButTheCursorStillMoves) {
    MakeWall("Wall", {0, 0, 10});
    world().DestroyImmediate(Find("Main Camera"));
    Frames(1);
    Press({100, 0});
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_NEAR(CursorAt().x, 740, 1e-3);
    EXPECT_TRUE(cursor_->activeSelf());
}

struct DragCase {
    const char* title;
    Vec2 drag;
    Vec2 expected;  // on the 1280 x 720 screen
};

class CursorBounds : public LaunchProjectileTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CursorBounds, KeepTheCursorOnScreenAndOutOfTheTopAndBottomBands) {
    Press(GetParam().drag);
    EXPECT_NEAR(CursorAt().x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(CursorAt().y, GetParam().expected.y, 1e-3);
    EXPECT_FLOAT_EQ(CursorAt().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Drags, CursorBounds,
                         ::testing::Values(DragCase{"UpRight", {5000, 5000}, {1280, 612}},
                                           DragCase{"DownLeft", {-5000, -5000}, {0, 108}},
                                           DragCase{"Inside", {-40, 200}, {600, 560}}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(LaunchProjectileTest, TheGunTurnsAt2000DegreesPerSecondWithoutALogLinePerFrame) {
    MakeWall("Wall", {0, 0, 10});
    gun_->transform().SetPosition({0, 0, -1});              // straight behind the aimed point
    gun_->transform().SetRotation(Quat::Euler(0, -90, 0));  // facing left; the wall is 90 degrees off
    Frames(1);
    Press();  // the cursor shows at the end of this frame
    Quat wanted = Quat::LookRotation({0, 0, 1});
    Frames(1, 1.0 / 60);
    EXPECT_NEAR(Angle(gun_->transform().rotation(), wanted), 90 - 2000.0f / 60, 0.05f);
    Frames(2, 1.0 / 60);
    EXPECT_LT(Angle(gun_->transform().rotation(), wanted), 0.01f);
    Frames(2, 1.0 / 60);
    EXPECT_LT(Angle(gun_->transform().rotation(), wanted), 0.01f) << "and holds it";
    EXPECT_EQ(InfoLines("0"), 0) << "aiming writes no line per frame";
}

TEST_F(LaunchProjectileTest, Layer3NeverTurnsTheGunButCanBeShot) {
    GameObject* wall = MakeWall("Wall", {0, 0, 10});
    wall->layer = 3;
    Quat start = Quat::Euler(0, -90, 0);
    gun_->transform().SetRotation(start);
    Frames(1);
    Press();
    Frames(3);
    EXPECT_EQ(gun_->transform().rotation(), start);
    EXPECT_EQ(InfoLines("3"), 0);
    Release();
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(LaunchProjectileTest, IgnoredLayersLetTheRayThroughToWhatLiesBehind) {
    GameObject* glass = MakeWall("Glass", {0, 0, 5});
    glass->layer = 5;
    MakeWall("Wall", {0, 0, 10});
    launcher_->IgnoreMe = 1 << 5;
    Frames(1);
    Press();
    Frames(1);
    Release();
    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(shots[0]->target.z, 9.5f, 1e-3);
}

}  // namespace
}  // namespace kestra::test
