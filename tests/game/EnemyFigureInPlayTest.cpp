// The levels' gunman as content authors it ("Levels/Gunman", its figure and its effects), in an
// engine over the game's own content: the animator's state and the figure's clip in each phase
// of an encounter (idle, aiming through the delay, the shot, the fall) and the blend between
// them; the enemy's collider, muzzle and flash turning and moving with its figure; and figures
// or animators that lack a clip or a state still fighting as before.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "ScriptingFixture.h"
#include "game/combat/EnemyFire.h"
#include "game/combat/ShortLivedEffect.h"
#include "kit/session/GameManager.h"
#include "platform/content/Objects.h"
#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"
#include "platform/motion/Animator.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/ModelRenderer.h"

namespace kestra::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class EnemyFigureInPlay : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        engine_.reset();
        EngineOptions o;
        o.contentDir = KESTRA_CONTENT_DIR;
        o.dataDir = root_ + "/data";
        o.ads = "none";
        engine_ = std::make_unique<Engine>(o);
        GameManager::Instance().CurrentMode = "Default";
        GameObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform().SetPosition({4, 1.4f, -6});
        rig_ = world().CreateObject("Rig");
        rig_->transform().SetPosition({-3, 0, -4});
        hit_ = world().CreateObject("Hit point");
        hit_->transform().SetParent(&rig_->transform(), false);
        hit_->transform().SetLocalPosition({0, 1.2f, 0});
    }
    void TearDown() override {
        Time::SetTimeScale(1);
        ScriptingFixture::TearDown();
    }

    // A gunman as the levels place one: standing on the ground, authored facing -z.
    GameObject* Gunman(const std::string& name = "Enemy A") {
        GameObject* g = Instantiate(LoadTemplate("Levels/Gunman"), Vec3{0, 0.9f, 10}, Quat::Euler(0, 180, 0));
        EXPECT_NE(g, nullptr);
        if (g) g->name = name;
        return g;
    }
    static ModelRenderer* Figure(GameObject* enemy) { return enemy->GetComponentInChildren<ModelRenderer>(); }
    static Transform* Muzzle(GameObject* enemy) { return enemy->GetComponent<EnemyFire>()->FirePos.Get(); }
    std::vector<GameObject*> Named(const std::string& name) { return world().FindAll(name, true); }
    // Steps single frames until an enemy bullet exists (at most `seconds`).
    bool UntilTheShot(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            Frames(1, kFrame);
            if (!Named("Enemy Bullet").empty()) return true;
        }
        return false;
    }
    static void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
        EXPECT_LT((a - b).Length(), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z
                                               << ") against (" << b.x << ", " << b.y << ", " << b.z << ")";
    }

    GameObject* rig_ = nullptr;
    GameObject* hit_ = nullptr;
};

// Idle with the gun low; "Shoot" (the encounter's Fire) raises it onto the player and holds it
// there through the whole delay; the shot plays the recoil with a flash at the gun's end along
// the barrel, frozen while the game is paused; the trigger "Death" plays the fall.
TEST_F(EnemyFigureInPlay, TheGunmanIdlesAimsThroughTheDelayFiresAndFalls) {
    GameObject* enemy = Gunman();
    Frames(3, kFrame);
    auto* anim = enemy->GetComponent<Animator>();
    ModelRenderer* figure = Figure(enemy);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(figure->playing(), "Idle");
    const float lowGun = figure->NodeWorldPosition("Muzzle").y;

    const float firedAt = Time::time();
    enemy->GetComponent<EnemyFire>()->Fire(&hit_->transform());
    EXPECT_TRUE(anim->IsInState("Aim")) << "the gun comes up as soon as the enemy turns";
    Seconds(0.5, kFrame);
    EXPECT_EQ(figure->playing(), "Aim");
    const float aimedGun = figure->NodeWorldPosition("Muzzle").y;
    EXPECT_GT(aimedGun, lowGun + 0.2f) << "raised to the player";
    Seconds(3.0, kFrame);
    EXPECT_TRUE(Named("Enemy Bullet").empty()) << "the delay is the gunman's own 4 s";
    EXPECT_TRUE(anim->IsInState("Aim")) << "aiming all through the delay";
    EXPECT_NEAR(figure->NodeWorldPosition("Muzzle").y, aimedGun, 0.01f) << "held on the player";

    ASSERT_TRUE(UntilTheShot(1.0));
    EXPECT_NEAR(Time::time() - firedAt, 4.0, 0.05) << "fired when the delay ran out";
    EXPECT_TRUE(anim->IsInState("Fire"));
    std::vector<GameObject*> flashes = Named("Muzzle Flash");
    ASSERT_EQ(flashes.size(), 1u) << "one flash per shot";
    Transform& flash = flashes[0]->transform();
    ExpectNear(flash.position(), figure->NodeWorldPosition("Muzzle"), 0.01f,
               "the flash sits at the gun's end");
    EXPECT_GT(flash.forward().Dot(Muzzle(enemy)->forward()), 0.999f) << "along the barrel";
    EXPECT_GT(Muzzle(enemy)->forward().Dot(enemy->transform().forward()), 0.95f)
        << "the barrel points the way the enemy faces";

    Frames(1, kFrame);
    EXPECT_EQ(figure->playing(), "Fire") << "the recoil";
    Time::SetTimeScale(0);
    const Vec3 size = flash.localScale();
    const float recoil = figure->clipTime();
    Frames(60, kFrame);
    ASSERT_EQ(Named("Muzzle Flash").size(), 1u) << "paused, the flash stays";
    EXPECT_NEAR((flash.localScale() - size).Length(), 0, 1e-6f) << "and stands still";
    EXPECT_FLOAT_EQ(figure->clipTime(), recoil) << "so does the recoil";
    Time::SetTimeScale(1);
    Frames(10, kFrame);
    EXPECT_TRUE(Named("Muzzle Flash").empty()) << "gone once the game goes on";

    anim->SetTrigger("Death");
    Frames(1, kFrame);
    EXPECT_TRUE(anim->IsInState("Death"));
    EXPECT_EQ(figure->playing(), "Death");
}

// A gunman shot before it turned to fire: the fall takes over from the idle over the figure's
// blend time (0.2 s) instead of jumping to the fall's first pose, then is the clip's own pose.
TEST_F(EnemyFigureInPlay, AStateChangeBlendsFromThePoseShown) {
    GameObject* enemy = Gunman();
    Frames(30, kFrame);
    ModelRenderer* figure = Figure(enemy);
    const ModelAsset& m = *figure->model.asset;
    const size_t arm = static_cast<size_t>(m.FindNode("ArmRight"));
    const Quat idle = figure->pose().rotation[arm];
    auto clipPose = [&](float t) {
        ModelPose p = m.RestPose();
        m.Sample(*m.FindClip("Death"), t, p);
        return p.rotation[arm];
    };
    ASSERT_GT(Angle(idle, clipPose(0)), 30) << "the idle's gun is low, the fall starts from the aim";

    enemy->GetComponent<Animator>()->SetTrigger("Death");
    Frames(1, kFrame);
    ASSERT_EQ(figure->playing(), "Death");
    EXPECT_LT(Angle(figure->pose().rotation[arm], idle), 10) << "starts from the pose shown";
    Frames(5, kFrame);
    const float halfway = Angle(figure->pose().rotation[arm], idle);
    EXPECT_GT(halfway, 10);
    EXPECT_LT(halfway, Angle(clipPose(figure->clipTime()), idle) - 5) << "part way at 0.1 s";
    Frames(12, kFrame);
    EXPECT_LT(Angle(figure->pose().rotation[arm], clipPose(figure->clipTime())), 0.5f)
        << "the clip's own after 0.2 s";
}

// The figure never turns apart from its enemy: watching the rider come on and turned to fire,
// its collider holds the figure's body and its muzzle is the figure's gun's end.
TEST_F(EnemyFigureInPlay, TheCollidersAndTheMuzzleTurnWithTheFigure) {
    GameObject* enemy = Gunman();
    Frames(2, kFrame);
    ModelRenderer* figure = Figure(enemy);
    Transform& body = enemy->transform();
    const Vec3 cameraAt = Camera::main()->transform()->position();

    auto expectOneBody = [&](const char* phase) {
        SCOPED_TRACE(phase);
        EXPECT_LT(Angle(figure->transform()->rotation(), body.rotation()), 0.2f) << "faces as its enemy";
        ExpectNear(Muzzle(enemy)->position(), figure->NodeWorldPosition("Muzzle"), 1e-3f,
                   "the muzzle is the gun's end");
        const Mat4 toEnemy = body.worldToLocalMatrix();
        for (const char* part : {"Head", "Torso", "Hips", "BootLeft", "BootRight"}) {
            Vec3 p = toEnemy.MultiplyPoint(figure->NodeWorldPosition(part));
            EXPECT_TRUE(std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.9f && std::fabs(p.z) <= 0.5f)
                << part << " lies outside the collider at (" << p.x << ", " << p.y << ", " << p.z << ")";
        }
        Vec3 head = figure->NodeWorldPosition("Head");
        auto hit = Physics::Raycast(cameraAt, (head - cameraAt).Normalized(), 100);
        ASSERT_TRUE(hit.has_value()) << "a shot at the head";
        EXPECT_EQ(hit->gameObject, enemy);
    };

    Vec3 toCamera = cameraAt - body.position();
    toCamera.y = 0;
    EXPECT_GT(body.forward().Dot(toCamera.Normalized()), 0.999f) << "the enemy watches the rider come on";
    expectOneBody("watching");

    enemy->GetComponent<EnemyFire>()->Fire(&hit_->transform());
    Seconds(1.0, kFrame);
    Vec3 toRig = rig_->transform().position() - body.position();
    EXPECT_GT(body.forward().Dot(toRig.Normalized()), 0.999f) << "turned to the rider";
    expectOneBody("turned to fire");

    ASSERT_TRUE(UntilTheShot(3.5));
    ExpectNear(Named("Muzzle Flash").at(0)->transform().position(), figure->NodeWorldPosition("Muzzle"),
               0.01f, "the shot leaves from the gun");
}

struct FigureCase {
    const char* name;
    const char* model;    // the figure's model
    bool fireState;       // the animator has its transitions on "Fire"
    const char* recoil;   // the figure's clip after the shot ("" none)
    bool muzzleOnTheGun;  // FirePos follows the model's "Muzzle" node
};

class EnemyFigureCases : public EnemyFigureInPlay, public ::testing::WithParamInterface<FigureCase> {};

// Whatever the figure's model and the animator's states, the shot comes on time from the
// muzzle; only what the figure can show changes, and nothing is reported as wrong.
TEST_P(EnemyFigureCases, AFigureShowsWhatItCanAndTheShotComesAllTheSame) {
    const FigureCase& c = GetParam();
    GameObject* enemy = Gunman();
    ModelRenderer* figure = Figure(enemy);
    figure->model = Model::Load(c.model);
    ASSERT_TRUE(figure->model);
    auto* anim = enemy->GetComponent<Animator>();
    if (!c.fireState) std::erase_if(anim->transitions, [](const auto& t) { return t.trigger == "Fire"; });
    const Vec3 authored{0.3f, 0.4f, 0.7f};  // the template's muzzle, in the enemy's frame
    LogCapture log;
    Frames(2, kFrame);
    enemy->GetComponent<EnemyFire>()->Fire(&hit_->transform());
    ASSERT_TRUE(UntilTheShot(4.5));
    Frames(2, kFrame);
    EXPECT_EQ(figure->playing(), c.recoil);
    EXPECT_EQ(anim->CurrentStateName(), c.fireState ? "Fire" : "Aim");
    Vec3 onTheGun = figure->NodeWorldPosition("Muzzle");
    Vec3 asAuthored = enemy->transform().localToWorldMatrix().MultiplyPoint(authored);
    ExpectNear(Muzzle(enemy)->position(), c.muzzleOnTheGun ? onTheGun : asAuthored, 1e-3f, "the muzzle");
    EXPECT_EQ(log.CountLevel(LogLevel::Warning) + log.CountLevel(LogLevel::Error), 0)
        << (log.Lines().empty() ? "" : log.Lines().front().text);
}

INSTANTIATE_TEST_SUITE_P(Figures, EnemyFigureCases,
                         ::testing::Values(FigureCase{"Gunman", "Enemy", true, "Fire", true},
                                           FigureCase{"OlderAnimator", "Enemy", false, "Fire", true},
                                           FigureCase{"Target", "Enemies/Target", true, "Fire", true},
                                           FigureCase{"NoClipsNoMuzzle", "Props/Crate", true, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::test
