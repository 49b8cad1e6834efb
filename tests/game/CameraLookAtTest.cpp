// The camera look-at: full acquisition of an enemy within lerpTime, the soft follow of
// anything else, and the restart of the acquisition with each new target.
#include <gmock/gmock.h>

#include "CombatFixture.h"
#include "game/combat/CameraLookAt.h"

namespace kestra::test {
namespace {

// One soft step of a 90 degree turn: the normalised blend at 0.125 of two rotations 90 degrees
// apart turns by 2 atan(0.125 sin 45 / (0.875 + 0.125 cos 45)).
constexpr float kSoftStepOf90 = 10.4866f;

class CameraLookAtTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        look_ = Make<CameraLookAt>("Camera");
    }
    // How far the camera is from looking straight at `o`.
    float Off(GameObject* o) const {
        Vec3 to = o->transform().position() - look_->transform()->position();
        return Angle(look_->transform()->rotation(), Quat::LookRotation(to));
    }
    CameraLookAt* look_ = nullptr;
};

TEST_F(CameraLookAtTest, AnEnemyIsExactlyInViewAfterLerpTime) {
    GameObject* enemy = MakeEnemy("Enemy", {10, 0, 0});
    look_->UpdateEndTransform(&enemy->transform());
    Frames(5, 0.1);
    EXPECT_GT(Off(enemy), 1.0f) << "half way through the acquisition";
    EXPECT_NEAR(look_->acquisitionTime(), 0.5f, 1e-4);
    Frames(5, 0.1);
    EXPECT_LT(Off(enemy), 0.05f);
    Frames(5, 0.1);
    EXPECT_FLOAT_EQ(look_->acquisitionTime(), 1.0f) << "capped at lerpTime";
}

struct SoftCase {
    const char* title;
    const char* tag;
};

class SoftTargets : public CameraLookAtTest, public ::testing::WithParamInterface<SoftCase> {};

TEST_P(SoftTargets, AreFollowedAtTheFixedFractionFromTheFirstFrame) {
    GameObject* o = MakeWall("Target", {10, 0, 0}, GetParam().tag);
    look_->UpdateEndTransform(&o->transform());
    Frames(1, 0.1);
    EXPECT_NEAR(90 - Off(o), kSoftStepOf90, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Tags, SoftTargets,
                         ::testing::Values(SoftCase{"WaypointOrShotEnemy", "Untagged"},
                                           SoftCase{"Player", "Player"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(CameraLookAtTest, AnAcquiredEnemyIsThenTrackedSoftly) {
    GameObject* enemy = MakeEnemy("Enemy", {0, 0, 10});
    look_->UpdateEndTransform(&enemy->transform());
    Frames(12, 0.1);
    enemy->transform().SetPosition({10, 0, 0});
    Frames(1, 0.1);
    EXPECT_NEAR(90 - Off(enemy), kSoftStepOf90, 0.05f);
}

TEST_F(CameraLookAtTest, ANewTargetRestartsTheAcquisition) {
    GameObject* first = MakeEnemy("First", {0, 0, 10});
    GameObject* second = MakeEnemy("Second", {10, 0, 0});
    look_->UpdateEndTransform(&first->transform());
    Frames(15, 0.1);
    look_->UpdateEndTransform(&second->transform());
    EXPECT_FLOAT_EQ(look_->acquisitionTime(), 0);
    Frames(10, 0.1);
    EXPECT_LT(Off(second), 0.05f);
}

TEST_F(CameraLookAtTest, WithoutATargetTheCameraHoldsStill) {
    Quat start = Quat::Euler(0, 30, 0);
    look_->transform()->SetRotation(start);
    Frames(3, 0.1);
    EXPECT_EQ(look_->transform()->rotation(), start);
    GameObject* gone = MakeWall("Gone", {10, 0, 0});
    look_->UpdateEndTransform(&gone->transform());
    world().DestroyImmediate(gone);
    Frames(3, 0.1);
    EXPECT_EQ(look_->transform()->rotation(), start);
}

}  // namespace
}  // namespace kestra::test
