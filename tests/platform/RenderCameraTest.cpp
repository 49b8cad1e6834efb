// Camera projection both ways, headless, and the choice of the main camera.
#include "TestSupport.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

using namespace kestra;
using namespace kestra::test;

namespace {
class CameraTest : public EngineTest {
  protected:
    // The base fixture is set up before the engine is made, and both must precede MakeCamera,
    // which creates its object in the engine's world.
    void SetUp() override {
        EngineTest::SetUp();
        MakeEngine();
    }
    Camera* MakeCamera(const std::string& name, Vec3 pos, Vec3 euler, const std::string& tag = "Untagged") {
        GameObject* o = engine->world().CreateObject(name);
        o->tag = tag;
        o->transform().SetPosition(pos);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

// Compares component by component with an absolute tolerance, so larger coordinates need a larger
// eps.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CameraTest, CentreRayGoesAlongForwardFromTheNearPlane) {
    // A yaw of 90 degrees turns forward from +z to +x, and (640, 360) is the middle of a 1280 by
    // 720 screen. The ray starts on the near plane, so only x of the origin moves, by
    // nearClipPlane.
    Camera* cam = MakeCamera("Cam", {1, 2, 3}, {0, 90, 0});
    Ray r = cam->ScreenPointToRay({640, 360});
    ExpectNear(r.direction, {1, 0, 0});
    ExpectNear(r.origin, {1 + cam->nearClipPlane, 2, 3});
}

TEST_F(CameraTest, ScreenEdgesLieOnTheFieldOfView) {
    // The field of view is vertical: at 90 degrees the half height at depth 1 is tan 45 = 1, and
    // the half width is 1280 / 720, about 1.78.
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    cam->fieldOfView = 90;
    // Top edge at 45 degrees up; right edge at atan(aspect) sideways.
    ExpectNear(cam->ScreenPointToRay({640, 720}).direction, Vec3(0, 1, 1).Normalized());
    ExpectNear(cam->ScreenPointToRay({1280, 360}).direction, Vec3(1280.0f / 720.0f, 0, 1).Normalized());
    // At depth 10 the half height is 10, so y = 10 lands on the top row, 720. Screen y therefore
    // grows upwards, and z carries the depth.
    Vec3 p = cam->WorldToScreenPoint({0, 10, 10});
    ExpectNear(p, {640, 720, 10});
}

TEST_F(CameraTest, WorldToScreenUndoesTheRayForTurnedCamerasAndOtherScreens) {
    struct Case {
        Vec3 pos, euler;
        int w, h;
    };
    const Case cases[] = {{{0, 0, 0}, {0, 0, 0}, 1280, 720},
                          {{5, 3, -7}, {20, -35, 0}, 1280, 720},
                          {{-2, 10, 4}, {60, 170, 15}, 800, 600}};
    // On the 800 by 600 screen (1280, 720) lies outside the picture; the projection must still
    // invert there.
    const Vec2 points[] = {{0, 0}, {1280, 720}, {123.5f, 456.25f}, {640, 100}};
    for (const Case& c : cases) {
        // Screen coordinates depend on this size, so it is set before the camera projects
        // anything.
        engine->Service<InputState>().SetScreenSize(c.w, c.h);
        Camera* cam = MakeCamera("Cam", c.pos, c.euler);
        for (Vec2 p : points) {
            Ray r = cam->ScreenPointToRay(p);
            // A ray fixes only a direction, so a point 25 units along it is projected. The depth
            // returned in s.z is what lets ScreenToWorldPoint find that same point again.
            Vec3 s = cam->WorldToScreenPoint(r.GetPoint(25));
            EXPECT_NEAR(s.x, p.x, 2e-2);
            EXPECT_NEAR(s.y, p.y, 2e-2);
            EXPECT_GT(s.z, 0);
            ExpectNear(cam->ScreenToWorldPoint(s), r.GetPoint(25), 2e-2f);
        }
        // Each case ends by removing its camera, so the next one starts without it.
        engine->world().DestroyImmediate(cam->gameObject());
    }
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedOneElseTheFirst) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", {}, {});
    Camera* b = MakeCamera("B", {}, {}, "MainCamera");
    Camera* c = MakeCamera("C", {}, {}, "MainCamera");
    EXPECT_EQ(Camera::main(), b);
    // The two tagged cameras drop out in different ways: B through its own enabled flag, C through
    // its inactive object. With neither left, the choice falls back to the untagged A.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), c);
    c->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(CameraTest, ProjectionMatrixMapsNearAndFarToTheDepthRange) {
    Camera* cam = MakeCamera("Cam", {}, {});
    Mat4 p = cam->projectionMatrix();
    // Points in front of the camera have positive z in this space. Dividing by w gives the clip
    // depth, from -1 at the near plane to 1 at the far one.
    Vec4 n = p.Multiply({0, 0, cam->nearClipPlane, 1});
    Vec4 f = p.Multiply({0, 0, cam->farClipPlane, 1});
    EXPECT_NEAR(n.z / n.w, -1, 1e-4);
    EXPECT_NEAR(f.z / f.w, 1, 1e-4);
}

// A unit box seen by a camera at the origin looking along +z (60 degrees, 16:9, 0.3 to 1000).
TEST_F(CameraTest, BoxesWhollyOutsideTheViewAreTheOnlyOnesLeftOut) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 0});
    Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    struct Case {
        const char* what;
        Vec3 centre;
        bool outside;
    };
    // At depth 10 the half height is 10 * tan 30 = 5.77 and the half width 10.26. The box at x =
    // -10.5 reaches in to -10, so it is seen. The one at -11.4 reaches only -10.9, while even at
    // its back face, depth 10.5, the view ends at 10.78.
    const Case cases[] = {
        {"in front", {0, 0, 10}, false},
        {"behind", {0, 0, -10}, true},
        {"far left", {-40, 0, 10}, true},
        {"far right", {40, 0, 10}, true},
        {"above", {0, 30, 10}, true},
        {"below", {0, -30, 10}, true},
        {"past the far plane", {0, 0, 1002}, true},
        {"straddling the left edge", {-10.5f, 0, 10}, false},
        {"just past the left edge", {-11.4f, 0, 10}, true},
        {"around the camera", {0, 0, 0}, false},
        {"straddling the far plane", {0, 0, 1000}, false},
        {"straddling the top-left corner", {-10.9f, 6.2f, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 half{0.5f, 0.5f, 0.5f};
        // Passing the corners in world space needs only the view and projection matrices.
        EXPECT_EQ(BoxOutsideView(vp, c.centre - half, c.centre + half), c.outside);
        // The same box in its own space, moved there by the model matrix.
        Mat4 model = Mat4::TRS(c.centre, Quat{}, {1, 1, 1});
        EXPECT_EQ(BoxOutsideView(vp * model, -half, half), c.outside);
    }
}
