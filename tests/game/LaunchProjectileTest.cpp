// The player's launcher: fire on release at the point under the cursor, the gun's turn, and the
// cursor's place under the pointer and its bounds; releases that do nothing while paused or
// after a loss; presses that belong to the interface (they never aim or fire).
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "CombatFixture.h"
#include "game/combat/LaunchProjectile.h"
#include "kit/session/GameManager.h"
#include "kit/session/GunHandling.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/services/AdvertisingOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kestra::test {
namespace {

// The rig is built in code: a camera, a hidden cursor, a gun and a separate spawn point. Press and
// Release queue input and run one frame, so a test can change the game's state between them. The
// results are read from the bullets in the world, the cursor's position and whether the cursor is
// active.
class LaunchProjectileTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // A status of "Loose" left behind would stop the launcher from firing, so the status is
        // cleared before and after each test.
        GameManager::Instance().GameStatus.clear();
        GameObject* cam = world().CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();

        cursor_ = world().CreateObject("Cursor");
        cursor_->transform().SetPosition({640, 360, 0});
        // The cursor starts hidden, so when a test finds it active, the launcher has shown it.
        cursor_->SetActive(false);
        gun_ = world().CreateObject("Gun");
        gun_->transform().SetPosition({0, -1, 0});
        GameObject* spawn = world().CreateObject("Spawn");
        // The spawn point is not a child of the gun, so turning the gun does not move the place
        // where bullets are made.
        spawn->transform().SetPosition({0, -1, 0.5f});

        launcher_ = Make<LaunchProjectile>("Rig");
        launcher_->projectile = LoadTemplate("Combat/SlowBullet");
        launcher_->Gun = gun_;
        launcher_->cursor = &cursor_->transform();
        launcher_->spawnPoint = &spawn->transform();
        In().QueuePointerPosition({640, 360});  // the pointer starts over the screen's centre
    }
    void TearDown() override {
        GameManager::Instance().GameStatus.clear();
        Time::SetTimeScale(1);
        CombatFixture::TearDown();
    }
    InputState& In() { return engine_->Service<InputState>(); }
    void Press(Vec2 drag = {}) {
        // The button and the drag are queued together and land in the same frame, so the cursor's
        // first position already includes the drag.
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
        // Bullets from earlier shots that are still in the world are listed too, so a test that
        // fires repeatedly sees them add up.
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
    // The wall is centred at z = 10 and its near face lies half a unit closer, at 9.5.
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

// Each case sets one of the two blocking conditions and leaves the other at its harmless value, so
// a failure points to a single check.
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
    // The state changes while the button is already down. The press has therefore shown the cursor
    // as usual, and only the release is ignored.
    Time::SetTimeScale(GetParam().timeScale);
    GameManager::Instance().GameStatus = GetParam().status;
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_TRUE(cursor_->activeSelf());
}

// The title becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(States, ReleasesThatDoNothing,
                         ::testing::Values(HoldCase{"Paused", 0, ""}, HoldCase{"LevelLost", 1, "Loose"}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(LaunchProjectileTest, TheCursorMovesWhilePausedButOnlyWhileHeld) {
    Time::SetTimeScale(0);
    Press({100, 50});
    // The pointer starts at (640, 360), so the drag of (100, 50) leads to (740, 410).
    EXPECT_NEAR(CursorAt().x, 740, 1e-3) << "under the pointer";
    EXPECT_NEAR(CursorAt().y, 410, 1e-3);
    Release();
    // The pointer moves on with no button down. Following it would put the cursor at x = 840.
    In().QueuePointerMotion({100, 100});
    Frames(1);
    EXPECT_NEAR(CursorAt().x, 740, 1e-3) << "released: the cursor stays";
}

// The cursor's centre is where the pointer is, in window pixels, after a fresh press anywhere,
// after a drag in many small steps, and at another window size.
TEST_F(LaunchProjectileTest, TheCursorSitsUnderThePointerAtAnyWindowSize) {
    In().QueuePointerPosition({300, 200});
    Press();
    EXPECT_NEAR(CursorAt().x, 300, 1e-3) << "a fresh press brings the cursor under the pointer";
    EXPECT_NEAR(CursorAt().y, 200, 1e-3);
    // Forty steps of (3, 2) add up to (120, 80), which takes the cursor from (300, 200) to (420,
    // 280). An error made in each small step would grow large enough to see.
    for (int i = 0; i < 40; ++i) {
        In().QueuePointerMotion({3, 2});
        Frames(1);
    }
    EXPECT_NEAR(CursorAt().x, 420, 1e-3) << "small steps add up to where the pointer is";
    EXPECT_NEAR(CursorAt().y, 280, 1e-3);
    Release();

    // The bands scale with the window. Each takes 15 percent of the height, as CursorBounds shows
    // with 108 of 720, so at 1080 the cursor may go from 162 to 918. A height of 900 fits there,
    // while the old limit of 612 would have cut it off.
    In().SetScreenSize(1920, 1080);
    In().QueuePointerPosition({1500, 900});
    Press();
    EXPECT_NEAR(CursorAt().x, 1500, 1e-3);
    EXPECT_NEAR(CursorAt().y, 900, 1e-3) << "inside the bands of the larger window";
    Release();
    // The other tests reckon in 1280 x 720, so that size is put back.
    In().SetScreenSize(1280, 720);
}

// The gameplay interface in miniature: what a press that begins on it reaches.
class PressRouting : public LaunchProjectileTest {
  protected:
    void SetUp() override {
        // The base SetUp must run first because it creates the cursor that is moved onto the
        // canvas below.
        LaunchProjectileTest::SetUp();
        GameObject* canvas = world().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
        canvas_ = canvas;
        // The crosshair is an image on the canvas too; it never takes a press.
        cursor_->transform().SetParent(&canvas->transform());
        Element("Pause", {1200, 600}, {64, 64}).AddComponent<Image>();
        Element("Pause", {1200, 600}, {64, 64}).AddComponent<Button>();
        // The panel spans x from 340 to 940 and y from 570 to 670. The point (640, 600) used by a
        // later test is on it and still below the cursor's upper limit of 612, so the band is not
        // what hides the cursor there.
        GameObject& panel = Element("Objective Panel", {640, 620}, {600, 100});
        panel.AddComponent<Image>();
        GameObject& card = Element("Pause Card", {200, 200}, {200, 200});
        // The card itself covers only 100 to 300 on both axes. A press at (900, 400) misses it and
        // can be stopped only by the backdrop.
        card.AddComponent<Image>()->backdrop = Color(0, 0, 0, 0.5f);
        card.SetActive(false);
        // This element has a Text and no Image, and a press on it must go through to the view.
        Element("Instruction", {640, 150}, {600, 40}).AddComponent<Text>();
        // Laid out at its anchors until code moves it, as in the scenes.
        auto* rt = cursor_->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        // This place is well away from the pointer, so a cursor that is shown before it has been
        // moved would be caught at (440, 260).
        rt->anchoredPosition = {440, 260};
        rt->sizeDelta = {64, 64};
        cursor_->AddComponent<Image>();
    }
    GameObject& Element(const std::string& name, Vec2 centre, Vec2 size) {
        // A second call with the same name returns the existing object and ignores the centre and
        // size given. That is how "Pause" gets its Image and its Button on one object.
        if (GameObject* there = Find(name)) return *there;
        GameObject* o = world().CreateObject(name, &canvas_->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors in one corner and the pivot in the middle, anchoredPosition is the
        // element's centre measured from that corner.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return *o;
    }
    GameObject* canvas_ = nullptr;
};

// The press point is where the button goes down. Every case then drags to the same free spot, so
// the outcome depends on where the press began, and fires also says whether the cursor may show.
struct RoutingCase {
    const char* title;
    Vec2 press;
    bool showCard;  // a pause card with a dimmed backdrop over the whole view
    bool showAd;
    bool fires;
};

class PressOwners : public PressRouting, public ::testing::WithParamInterface<RoutingCase> {};

TEST_P(PressOwners, OnlyAPressThatBeganOnTheFreeViewAimsAndFires) {
    const RoutingCase& c = GetParam();
    MakeWall("Wall", {0, 0, 10});
    if (c.showCard) Find("Pause Card")->SetActive(true);
    AdvertisingOverlay ads;
    if (c.showAd) ads.ShowFullScreen(AdKind::Interstitial, [] {});
    Frames(1);
    // The position is taken before the pointer moves, as the reference for presses that must leave
    // the cursor alone.
    const Vec3 before = CursorAt();
    In().QueuePointerPosition(c.press);
    Press();
    // The drag that follows moves the pointer onto the open view.
    In().QueuePointerPosition({660, 380});
    Frames(1);
    // This is read before the release, because firing hides the cursor and the answer would then
    // be false in every case.
    const bool aimed = cursor_->activeSelf();
    if (c.fires) {
        EXPECT_NEAR(CursorAt().x, 660, 1e-3) << "the first time it shows, the cursor is under the pointer";
        EXPECT_NEAR(CursorAt().y, 380, 1e-3);
    }
    Release();
    EXPECT_EQ(Shots().size(), c.fires ? 1u : 0u);
    EXPECT_EQ(aimed, c.fires) << "the cursor shows only for a press of the free view";
    if (!c.fires) {
        EXPECT_NEAR(CursorAt().x, before.x, 1e-3) << "and the drag left it where it was";
    }
    ads.HideFullScreen();
}

INSTANTIATE_TEST_SUITE_P(Elements, PressOwners,
                         ::testing::Values(RoutingCase{"FreeView", {700, 400}, false, false, true},
                                           RoutingCase{"LabelOverTheView", {640, 150}, false, false, true},
                                           RoutingCase{"Button", {1200, 600}, false, false, false},
                                           RoutingCase{"ObjectivePanel", {640, 620}, false, false, false},
                                           RoutingCase{"PanelBackdrop", {900, 400}, true, false, false},
                                           RoutingCase{"AdOverlay", {700, 400}, false, true, false}),
                         [](const auto& info) { return std::string(info.param.title); });

// This is the reverse of PressOwners: the press begins on the free view and ends on the panel. A
// shot needs both ends to be free.
TEST_F(PressRouting, AFreeViewPressReleasedOverAPanelFiresNothingAndNoCrosshairIsDrawnThere) {
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    Press();
    EXPECT_TRUE(cursor_->activeSelf());
    In().QueuePointerPosition({640, 600});  // onto the objective panel
    Frames(1);
    EXPECT_FALSE(cursor_->activeSelf()) << "no crosshair over a panel";
    Release();
    EXPECT_TRUE(Shots().empty());
}

TEST_F(LaunchProjectileTest, WithoutACameraNothingFiresButTheCursorStillMoves) {
    MakeWall("Wall", {0, 0, 10});
    // The camera is gone before the press, so the launcher has no ray to aim with during any part
    // of the gesture.
    world().DestroyImmediate(Find("Main Camera"));
    Frames(1);
    Press({100, 0});
    Release();
    EXPECT_TRUE(Shots().empty());
    EXPECT_NEAR(CursorAt().x, 740, 1e-3);
    // A release over empty sky hides the cursor, but without a camera the release does not get
    // that far and the cursor stays.
    EXPECT_TRUE(cursor_->activeSelf());
}

struct DragCase {
    const char* title;
    Vec2 drag;
    Vec2 expected;  // on the 1280 x 720 screen
};

class CursorBounds : public LaunchProjectileTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(CursorBounds, KeepTheCursorOnScreenAndOutOfTheTopAndBottomBands) {
    // The drag starts from the pointer's initial place at (640, 360), and the cursor is checked
    // after the one frame that Press runs.
    Press(GetParam().drag);
    EXPECT_NEAR(CursorAt().x, GetParam().expected.x, 1e-3);
    EXPECT_NEAR(CursorAt().y, GetParam().expected.y, 1e-3);
    EXPECT_FLOAT_EQ(CursorAt().z, 0);
}

// The cursor may use the full width, 0 to 1280, but only 108 to 612 in height, which leaves a band
// of 108 at the top and bottom. The drag that stays inside is not altered: 640 - 40 = 600 and 360
// + 200 = 560.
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
    // At 2000 degrees per second a frame of 1/60 second turns the gun 33.3 degrees, so 56.7 of the
    // 90 remain.
    Frames(1, 1.0 / 60);
    EXPECT_NEAR(Angle(gun_->transform().rotation(), wanted), 90 - 2000.0f / 60, 0.05f);
    // The second frame leaves 23.3 degrees. The third could turn further than that and must stop
    // at the wanted direction without overshooting.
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
    // The comparison is exact because the gun must not have been turned at all, not even slightly.
    EXPECT_EQ(gun_->transform().rotation(), start);
    EXPECT_EQ(InfoLines("3"), 0);
    // The same wall that the gun refused to follow is still a valid target for the shot.
    Release();
    EXPECT_EQ(Shots().size(), 1u);
}

TEST_F(LaunchProjectileTest, IgnoredLayersLetTheRayThroughToWhatLiesBehind) {
    GameObject* glass = MakeWall("Glass", {0, 0, 5});
    glass->layer = 5;
    MakeWall("Wall", {0, 0, 10});
    // The mask has one bit per layer, so layer 5 is 1 << 5 = 32. Without it the ray would end on
    // the glass at z = 4.5 instead of on the wall at 9.5.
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

namespace kestra::test {
namespace {

// The gun shown under the Gun holder carries its handling: the speed of its bullets, the spread
// of its shots and the sway of the cursor. A gun without one (or with its zeros) fires as ever.
class GunHandlingShots : public LaunchProjectileTest {
  protected:
    GunHandling& Shown(const std::string& name = "Shown gun") {
        // The hidden gun is created first, so code that took the first child without checking
        // whether it is active would pick up the speed of 999.
        GameObject* hidden = world().CreateObject("Hidden gun", &gun_->transform());
        hidden->AddComponent<GunHandling>()->bulletSpeed = 999;  // not shown: never read
        hidden->SetActive(false);
        // The component is returned by reference, so a test can set its values after this call, as
        // long as it does so before firing.
        GameObject* shown = world().CreateObject(name, &gun_->transform());
        return *shown->AddComponent<GunHandling>();
    }
    Bullet* FireAtCentre() {
        Press();
        Release();
        auto shots = Shots();
        // Earlier bullets may still be listed, so the last one is taken as the shot just fired.
        // Nothing fired gives null, which callers must check before using the result.
        return shots.empty() ? nullptr : shots.back();
    }
};

TEST_F(GunHandlingShots, AGunWithoutSpreadSpeedOrSwayFiresAsEver) {
    Shown();  // all zeros, as the Pistol
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    Bullet* b = FireAtCentre();
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->target.x, 0, 1e-4);
    EXPECT_NEAR(b->target.y, 0, 1e-4);
    EXPECT_FLOAT_EQ(b->flightSpeed, 0) << "arrives in the frame it is fired";
    // A width of zero means no change, so the bullet keeps its scale of 1 and does not shrink to
    // nothing.
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, 1);
}

TEST_F(GunHandlingShots, TheShownGunsBulletSpeedAndRoundWidthGoWithTheShot) {
    GunHandling& h = Shown();
    h.bulletSpeed = 45;
    h.roundScale = 2.5f;
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    Bullet* b = FireAtCentre();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->flightSpeed, 45);
    EXPECT_FLOAT_EQ(b->transform()->localScale().x, 2.5f);
}

TEST_F(GunHandlingShots, ASpreadScattersShotsWithinItsCone) {
    Shown().spread = 3;
    MakeWall("Wall", {0, 0, 10});
    Frames(1);
    float widest = 0;
    int offCentre = 0;
    // The scatter varies from shot to shot, so the test looks at twenty of them and judges the
    // group by its widest shot and by how many left the centre.
    for (int i = 0; i < 20; ++i) {
        Bullet* b = FireAtCentre();
        ASSERT_NE(b, nullptr);
        // The ray through the screen's centre meets the wall at x = 0 and y = 0, so this length is
        // how far the shot strayed.
        const float off = std::hypot(b->target.x, b->target.y);
        widest = std::max(widest, off);
        offCentre += off > 0.01f;
    }
    EXPECT_GE(offCentre, 18) << "nearly every shot strays";
    // 3 degrees over the 9.5 units from the screen's centre ray to the wall's face.
    EXPECT_LE(widest, std::tan(3 / 57.29578f) * 9.5f + 1e-3f);
    // The cone allows about 0.5 units at this distance (tan 3° x 9.5). Requiring more than 0.1
    // makes sure that the spread is really applied and is not just a tiny jitter.
    EXPECT_GT(widest, 0.1f);
}

TEST_F(GunHandlingShots, ASwayCarriesTheCursorAroundThePointerWhileHeld) {
    GunHandling& h = Shown();
    h.sway = 20;
    h.swayRate = 0.5f;
    // The button is queued without Press, which would run a frame of its own before the loop
    // starts measuring. It stays down for the whole loop.
    In().QueueButton(0, true);
    float farthest = 0;
    for (int i = 0; i < 60; ++i) {  // a second held still
        Frames(1);
        farthest = std::max(farthest, std::hypot(CursorAt().x - 640, CursorAt().y - 360));
    }
    EXPECT_GT(farthest, 15) << "the held cursor drifts away from the still pointer";
    // The bound is 22.4 pixels. The pointer rests at the centre, 252 pixels from either band, so
    // the limits on the cursor cannot be what keeps the sway small.
    EXPECT_LE(farthest, 20 * 1.12f + 1e-3f) << "never further than the sway";
}

}  // namespace
}  // namespace kestra::test
