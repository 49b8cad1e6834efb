// Transform arithmetic: parents, world values, Euler order, look-at.
#include "TestSupport.h"
#include "platform/core/World.h"

using namespace kestra;
using namespace kestra::test;

namespace {
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

class TransformTest : public EngineTest {};

TEST(MathTest, EulerAppliesZThenXThenY) {
    // 90 about z turns +x into +y; then 90 about x turns +y into +z; then 90 about y turns +z into +x.
    Quat q = Quat::Euler(90, 90, 90);
    ExpectNear(q * Vec3::Right(), Vec3::Right());
    Quat manual = Quat::AngleAxis(90, Vec3::Up()) * Quat::AngleAxis(90, Vec3::Right()) *
                  Quat::AngleAxis(90, Vec3::Forward());
    ExpectNear(q * Vec3(0.3f, -1.2f, 2.0f), manual * Vec3(0.3f, -1.2f, 2.0f));
    // Yaw 90 turns forward (+z) to +x.
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
}

TEST(MathTest, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {45, 300, 15}, {80, 10, 350}, {300, 180, 90}};
    for (Vec3 e : cases) {
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        EXPECT_LT(Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(MathTest, LookRotationPointsForwardWithUpKept) {
    Quat q = Quat::LookRotation({1, 0, 1});
    ExpectNear(q * Vec3::Forward(), Vec3(1, 0, 1).Normalized());
    EXPECT_NEAR((q * Vec3::Up()).y, 1.0f, 1e-4f);
    // Straight up: still a valid rotation whose forward is up.
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), Vec3::Up());
}

TEST(MathTest, MatrixInverseUndoesTrs) {
    Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {2, 3, 4});
    ExpectNear(m.Inverse().MultiplyPoint(m.MultiplyPoint({5, -6, 7})), {5, -6, 7});
}

TEST_F(TransformTest, ChildWorldValuesFollowParent) {
    MakeEngine();
    World& w = engine->world();
    Transform& parent = w.CreateObject("P")->transform();
    Transform& child = w.CreateObject("C", &parent)->transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quat::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), Vec3::Right());
    child.SetPosition({10, 4, 0});
    ExpectNear(child.localPosition(), {0, 2, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseAndOrder) {
    MakeEngine();
    World& w = engine->world();
    Transform& a = w.CreateObject("A")->transform();
    Transform& b = w.CreateObject("B")->transform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({5, 0, 0});
    b.SetRotation(Quat::Euler(0, 45, 0));
    a.SetParent(&b);
    ExpectNear(a.position(), {1, 2, 3});
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(w.roots().size(), 1u);
    Transform& c = w.CreateObject("C", &b)->transform();
    c.SetSiblingIndex(0);
    EXPECT_EQ(b.GetChild(0), &c);
    EXPECT_EQ(b.Find("A"), &a);
    a.SetParent(nullptr, false);
    EXPECT_EQ(w.roots().size(), 2u);
    // A parent inside its own subtree is refused.
    b.SetParent(&c);
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, LookAtUsesWorldUp) {
    MakeEngine();
    Transform& t = engine->world().CreateObject("Eye")->transform();
    t.SetPosition({0, 1, 0});
    t.LookAt(Vec3{0, 1, 10});
    ExpectNear(t.forward(), Vec3::Forward());
    t.LookAt(Vec3{-5, 1, 0});
    ExpectNear(t.forward(), {-1, 0, 0});
    ExpectNear(t.up(), Vec3::Up());
}

// Points taken to and from a transform's space along its parent chain land where the chain's
// matrices take them: turned, unevenly scaled and offset parents, three deep; a chain with a
// zero scale (no inverse) gives back the point as the singular matrix does.
TEST_F(TransformTest, PointsFollowTheChainAsItsMatricesDo) {
    struct Level {
        Vec3 position, euler, scale;
    };
    struct Case {
        const char* what;
        std::vector<Level> chain;  // root first
        bool invertible = true;
    };
    const std::vector<Case> cases = {
        {"a root alone", {{{1, 2, 3}, {0, 0, 0}, {1, 1, 1}}}},
        {"turned and scaled root", {{{1, -2, 0.5f}, {10, 70, -30}, {2, 0.5f, 3}}}},
        {"three deep, uneven scales",
         {{{4, 0, -1}, {0, 90, 0}, {2, 2, 2}},
          {{0, 1, 2}, {45, 0, 10}, {1, 3, 0.25f}},
          {{-1, 0.5f, 0}, {-20, 15, 200}, {0.5f, 1, 2}}}},
        {"a zero scale in the chain",
         {{{1, 1, 1}, {0, 30, 0}, {1, 0, 1}}, {{0, 2, 0}, {0, 0, 0}, {1, 1, 1}}},
         false},
    };
    const Vec3 points[] = {{0, 0, 0}, {1, -2, 3.5f}, {-0.25f, 4, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakeEngine();
        Transform* t = nullptr;
        for (const Level& l : c.chain) {
            t = &engine->world().CreateObject("L", t)->transform();
            t->SetLocalPosition(l.position);
            t->SetLocalEulerAngles(l.euler);
            t->SetLocalScale(l.scale);
        }
        Mat4 toWorld = t->localToWorldMatrix();
        Mat4 toLocal = toWorld.Inverse();
        ExpectNear(t->position(), toWorld.MultiplyPoint({}));
        for (Vec3 p : points) {
            ExpectNear(t->TransformPoint(p), toWorld.MultiplyPoint(p));
            ExpectNear(t->InverseTransformPoint(p), toLocal.MultiplyPoint(p));
        }
        // A world position set puts the object there; under a chain that cannot be undone the
        // point is kept as given.
        Vec3 target{3, -1, 2};
        t->SetPosition(target);
        ExpectNear(c.invertible ? t->position() : t->localPosition(), target);
    }
}
