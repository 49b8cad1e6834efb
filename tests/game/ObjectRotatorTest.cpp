// The object rotator: the driven angle, the held start angles, negative speeds and pauses.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/scripting/ObjectRotator.h"
#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"

namespace kestra::test {
namespace {

using Axis = ObjectRotator::Axis;

// Checks how ObjectRotator drives one Euler angle over game time and holds the other two. Most
// tests build a "Spinner" with MakeRotator, advance it with Seconds or Frames, then compare
// RotateDegree or the resulting rotation; the last loads one from a scene. MakeRotator sets the
// start angles before adding the component, so they are in place when it starts.
class ObjectRotatorTest : public ScriptingFixture {
  protected:
    ObjectRotator* MakeRotator(Axis axis, float speed, Vec3 start) {
        GameObject* o = world().CreateObject("Spinner");
        o->transform().SetLocalEulerAngles(start);
        auto* r = o->AddComponent<ObjectRotator>();
        r->RotateAxis = axis;
        r->RotarSpeed = speed;
        return r;
    }
    // The rotation the object should show: Euler angles applied z, then x, then y.
    static void ExpectRotation(const ObjectRotator* r, Vec3 euler) {
        // Compares rotations, not angle triples, because different triples can mean the same turn:
        // -90 and 270 about one axis are equal.
        float angle = Angle(r->transform()->localRotation(), Quat::Euler(euler));
        EXPECT_LT(angle, 0.1f) << "expected (" << euler.x << ", " << euler.y << ", " << euler.z << ")";
    }
};

TEST_F(ObjectRotatorTest, SpinsOnYAndHoldsTheOtherAngles) {
    ObjectRotator* r = MakeRotator(Axis::Y, 90, {10, 0, 20});
    Seconds(1, 1.0 / 60);
    EXPECT_NEAR(r->RotateDegree(), 90, 1e-3);
    Vec3 e = r->transform()->localEulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 20, 1e-3);
    Seconds(3, 1.0 / 60);
    EXPECT_NEAR(std::fmod(r->RotateDegree() + 360.0f, 360.0f), 0, 1e-2) << "four seconds: a whole turn";
    ExpectRotation(r, {10, 0, 20});
}

struct AxisCase {
    const char* title;
    Axis axis;
    Vec3 expected;  // after one second at 45 degrees per second from (10, 20, 30)
};

class RotatorAxes : public ObjectRotatorTest, public ::testing::WithParamInterface<AxisCase> {};

// The driven angle counts from 0, not from its start value: on X, one second at 45 gives 45, not
// 10 + 45 = 55. StartAngles still reports all three original values.
TEST_P(RotatorAxes, DriveOneAngle) {
    ObjectRotator* r = MakeRotator(GetParam().axis, 45, {10, 20, 30});
    Seconds(1, 0.25);
    EXPECT_NEAR(r->StartAngles().x, 10, 1e-3);
    EXPECT_NEAR(r->StartAngles().y, 20, 1e-3);
    EXPECT_NEAR(r->StartAngles().z, 30, 1e-3);
    ExpectRotation(r, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Axes, RotatorAxes,
                         ::testing::Values(AxisCase{"X", Axis::X, {45, 20, 30}},
                                           AxisCase{"Y", Axis::Y, {10, 45, 30}},
                                           AxisCase{"Z", Axis::Z, {10, 20, 45}},
                                           AxisCase{"OtherValueActsAsX", static_cast<Axis>(7), {45, 20, 30}}),
                         [](const auto& info) { return std::string(info.param.title); });

// The degree stays above -360 and at most 0.
TEST_F(ObjectRotatorTest, ANegativeSpeedRunsTowardMinus360AndNeverReachesIt) {
    ObjectRotator* r = MakeRotator(Axis::Z, -90, {});
    Seconds(1, 0.25);
    EXPECT_NEAR(r->RotateDegree(), -90, 1e-4);
    Seconds(4, 0.25);
    EXPECT_NEAR(r->RotateDegree(), -90, 1e-3) << "-450 wraps to -90, keeping the sign";
    ExpectRotation(r, {0, 0, -90});
    // Three more seconds take -90 to -360, a full turn, which has to wrap to 0.
    Seconds(3, 0.25);
    EXPECT_GT(r->RotateDegree(), -360.0f);
    EXPECT_LE(r->RotateDegree(), 0.0f);
}

// Half a second at 60 gives 30. The outside write is then overwritten by the next frame, which
// adds 15 and sets all three angles again: 45, 30, 0.
TEST_F(ObjectRotatorTest, OtherChangesToTheRotationAreUndoneNextFrame) {
    ObjectRotator* r = MakeRotator(Axis::X, 60, {0, 30, 0});
    Seconds(0.5, 0.25);
    r->transform()->SetLocalEulerAngles({5, 80, 40});
    Frames(1, 0.25);
    ExpectRotation(r, {45, 30, 0});
}

TEST_F(ObjectRotatorTest, StandsStillWhilePausedOrInactive) {
    ObjectRotator* r = MakeRotator(Axis::Y, 90, {});
    Seconds(0.5, 0.25);
    Time::SetTimeScale(0);
    Seconds(2, 0.25);
    EXPECT_NEAR(r->RotateDegree(), 45, 1e-4);
    // Time runs again before the object is switched off, so only its inactive state can hold the
    // angle at 45.
    Time::SetTimeScale(1);
    r->gameObject()->SetActive(false);
    Seconds(2, 0.25);
    EXPECT_NEAR(r->RotateDegree(), 45, 1e-4);
}

// The scene names the axis as text, "Z". The start angle of 90 on Y is held while Z reaches 30
// after one second.
TEST_F(ObjectRotatorTest, ComesFromContent) {
    WriteScene("Spin", R"({ "objects": [
      { "name": "Fan", "transform": { "rotation": [0, 90, 0] },
        "components": [ { "type": "ObjectRotator", "RotateAxis": "Z", "RotarSpeed": 30 } ] } ] })");
    StartEngine();
    Load("Spin");
    Seconds(1, 0.25);
    auto* r = world().FindObjectOfType<ObjectRotator>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->RotateAxis, Axis::Z);
    ExpectRotation(r, {0, 90, 30});
}

}  // namespace
}  // namespace kestra::test
