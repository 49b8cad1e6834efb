// User-interface layout, hit-testing and clicks, headless at the 1280x720 reference size.
#include "TestSupport.h"
#include "platform/content/SceneManager.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"
#include "platform/ui/UiSystem.h"

using namespace kestra;
using namespace kestra::test;

namespace {

// One element: {"name", anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} + extra components.
std::string Element(const std::string& name, const std::string& rect, const std::string& extra = "",
                    const std::string& children = "", const std::string& id = "") {
    // The rect and extra texts are spliced in as raw JSON, so rect needs at least one field after
    // the comma. Element("A", "\"sizeDelta\": [1, 1]") gives {"name": "A", "components": [{"type":
    // "RectTransform", "sizeDelta": [1, 1]}]}. Empty id, extra and children leave their parts out
    // altogether.
    std::string s = R"({"name": ")" + name + "\"";
    if (!id.empty()) s += R"(, "id": ")" + id + "\"";
    s += R"(, "components": [{"type": "RectTransform", )" + rect + "}";
    if (!extra.empty()) s += ", " + extra;
    s += "]";
    if (!children.empty()) s += R"(, "children": [)" + children + "]";
    return s + "}";
}

// The probe sits outside the canvas and carries the id that the configured calls use as their
// target. The children text is a comma-separated list of elements, and their order is the order of
// siblings under the canvas.
std::string CanvasScene(const std::string& children) {
    return R"({"objects": [ {"id": "probe", "name": "Probe", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
           children + "]}]}";
}

// Load has to come first in a test, because it creates the engine that the other helpers use.
// Lookups go through the world by path, and rectangles are asked for anew on each call, so they
// follow layout changes and scrolling.
class UiTest : public EngineTest {
  protected:
    // The scene file is written before the engine is made, then loaded by the same name. A load
    // error fails with its first message, so a test that expects errors has to load its scene
    // without this helper.
    void Load(const std::string& children) {
        WriteScene("Ui", CanvasScene(children));
        MakeEngine();
        std::vector<std::string> errors;
        ASSERT_TRUE(engine->scenes().LoadSceneNow("Ui", &errors));
        ASSERT_TRUE(errors.empty()) << errors[0];
        Frames(1);
    }
    // The second argument makes Find return inactive objects too, which tests need to check
    // something they have just hidden. A wrong path records a failure and still returns null.
    GameObject* Obj(const std::string& path) {
        GameObject* o = engine->world().Find(path, true);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // An object with no rectangle, such as an inactive one, records a failure and yields an empty
    // rectangle so that the caller can go on.
    UiRect Rect(const std::string& path) {
        auto r = ui::ScreenRect(Obj(path));
        EXPECT_TRUE(r.has_value()) << path;
        return r.value_or(UiRect{});
    }
    InputState& In() { return engine->Service<InputState>(); }
    // Press in one frame, release in the next, at screen points.
    void Click(Vec2 at, Vec2 releaseAt) {
        // The position is queued ahead of the button in both frames, so the press lands at the
        // first point and the release at the second.
        In().QueuePointerPosition(at);
        In().QueueButton(0, true);
        Frames(1);
        In().QueuePointerPosition(releaseAt);
        In().QueueButton(0, false);
        Frames(1);
    }
    void Click(Vec2 at) { Click(at, at); }
    void ClickOn(const std::string& path) { Click(Rect(path).center()); }
    Probe* probe() { return Obj("Probe")->GetComponent<Probe>(); }
};

// Layout works in floats, so the edges are compared within a thousandth of a pixel.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3);
    EXPECT_NEAR(r.y, y, 1e-3);
    EXPECT_NEAR(r.width, w, 1e-3);
    EXPECT_NEAR(r.height, h, 1e-3);
}

}  // namespace

TEST_F(UiTest, AnchorsPivotOffsetAndSizePlaceElementsOnTheScreen) {
    struct Case {
        const char* name;
        const char* rect;
        UiRect want;
    };
    // The origin is the bottom left and y grows upwards. Centre relies on the default anchors and
    // pivot: (1280 - 100) / 2 = 590 and (720 - 50) / 2 = 335. With equal anchors sizeDelta is the
    // size itself; with stretched ones it is added to the anchor span, so Stretch is 1280 - 20 =
    // 1260 wide. OffsetPivot puts its pivot at (680, 350), and its corner lies 0.25 * 80 left of
    // and 0.75 * 40 below that, at (660, 320).
    const Case cases[] = {
        {"Centre", R"("sizeDelta": [100, 50])", {590, 335, 100, 50}},
        {"TopLeft",
         R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [10, -20], "sizeDelta": [200, 40])",
         {10, 660, 200, 40}},
        {"Stretch",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -20])",
         {10, 10, 1260, 700}},
        {"BottomBar",
         R"("anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "anchoredPosition": [0, 5], "sizeDelta": [0, 30])",
         {0, 5, 1280, 30}},
        {"RightMiddle",
         R"("anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5], "anchoredPosition": [-8, 0], "sizeDelta": [64, 64])",
         {1208, 328, 64, 64}},
        {"OffsetPivot",
         R"("pivot": [0.25, 0.75], "anchoredPosition": [40, -10], "sizeDelta": [80, 40])",
         {660, 320, 80, 40}},
    };
    std::string children;
    // All cases become siblings in one scene and are found again by name, so the names must
    // differ.
    for (const Case& c : cases) children += (children.empty() ? "" : ",") + Element(c.name, c.rect);
    Load(children);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectRect(Rect(c.name), c.want.x, c.want.y, c.want.width, c.want.height);
    }
}

TEST_F(UiTest, ChildrenAreLaidOutInsideTheirParentAndScaleWithTheScreen) {
    Load(Element(
        "Panel",
        R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [400, 200])",
        "",
        Element(
            "Inner",
            R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [50, 20])")));
    // The panel's top right corner is (500, 300). The inner pivot is 10 in from it at (490, 290),
    // and taking off the size of 50 by 20 gives (440, 270).
    ExpectRect(Rect("Panel/Inner"), 440, 270, 50, 20);
    // Twice the reference size: everything doubles.
    In().SetScreenSize(2560, 1440);
    // No frame runs between the resize and these queries, so the rectangles have to follow the
    // current screen size at once.
    ExpectRect(Rect("Panel"), 200, 200, 800, 400);
    ExpectRect(Rect("Panel/Inner"), 880, 540, 100, 40);
}

TEST_F(UiTest, MovingTheTransformInPixelsMovesTheElement) {
    Load(Element("Cursor", R"("sizeDelta": [32, 32])", R"({"type": "Image", "raycastTarget": false})"));
    GameObject* cursor = Obj("Cursor");
    Frames(1);
    EXPECT_NEAR(cursor->transform().position().x, 640, 1e-3) << "world position is the pivot in pixels";
    // Code writes pixels to the transform, while the layout works from anchoredPosition. The next
    // frame must turn the first into the second, or the layout would put the element back in the
    // centre.
    cursor->transform().SetPosition({300, 400, 0});
    Frames(1);
    EXPECT_NEAR(cursor->transform().position().x, 300, 1e-3) << "the layout keeps what code wrote";
    EXPECT_NEAR(cursor->transform().position().y, 400, 1e-3);
    ExpectRect(Rect("Cursor"), 284, 384, 32, 32);
    auto* rt = cursor->GetComponent<RectTransform>();
    // The anchor is the screen centre, so 300 - 640 = -340 and 400 - 360 = 40.
    EXPECT_NEAR(rt->anchoredPosition.x, -340, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition.y, 40, 1e-3);
}

// Three buttons and a toggle, far enough apart that a click at one centre cannot touch another.
// Play is centred at (440, 360), Locked at (840, 360), Other at (640, 160) and the toggle at (640,
// 560). The three buttons ping the same probe, so its count shows whether any of them ran.
class UiClickTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        const char* onClick =
            R"({"type": "Button", "onClick": [{"target": "probe", "component": "Probe", "method": "Ping"}]})";
        const char* locked =
            R"({"type": "Button", "interactable": false, "onClick": [{"target": "probe", "component": "Probe", "method": "Ping"}]})";
        // The label stretches over the whole Play button, so a click at the button's centre also
        // lies on the label. The toggle's configured call has no argument of its own; the toggle
        // supplies its new state.
        Load(
            Element("Play Button", R"("anchoredPosition": [-200, 0], "sizeDelta": [160, 60])",
                    std::string(R"({"type": "Image"}, )") + onClick,
                    Element("Label", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                            R"({"type": "Text", "text": "Play"})")) +
            "," +
            Element("Locked Button", R"("anchoredPosition": [200, 0], "sizeDelta": [160, 60])",
                    std::string(R"({"type": "Image"}, )") + locked) +
            "," +
            Element("Other Button", R"("anchoredPosition": [0, -200], "sizeDelta": [160, 60])",
                    std::string(R"({"type": "Image"}, )") + onClick) +
            "," +
            Element(
                "Sound Toggle", R"("anchoredPosition": [0, 200], "sizeDelta": [40, 40])",
                R"({"type": "Image"}, {"type": "Toggle", "isOn": true, "graphic": {"ref": "check"}, "onValueChanged": [{"target": "probe", "component": "GameObject", "method": "SetActive"}]})",
                Element("Check", R"("sizeDelta": [20, 20])", R"({"type": "Image"})", "", "check")));
    }
};

TEST_F(UiClickTest, ClickOnAnInteractableButtonRunsConfiguredCallsThenCodeListeners) {
    std::vector<std::string> order;
    auto* button = Obj("Play Button")->GetComponent<Button>();
    // The listener notes the ping count at the moment it runs. Reading 1 there proves that the
    // configured call had already happened.
    button->onClick.AddListener([&] { order.push_back("code " + std::to_string(probe()->pings)); });
    ClickOn("Play Button");
    EXPECT_EQ(probe()->pings, 1);
    EXPECT_EQ(order, std::vector<std::string>{"code 1"});
    // Code replaces its handlers; the configured call stays.
    button->onClick.RemoveAllListeners();
    ClickOn("Play Button");
    EXPECT_EQ(probe()->pings, 2);
    // The order list did not grow while the pings did: the code listener is gone and the
    // configured call still runs.
    EXPECT_EQ(order.size(), 1u);
}

TEST_F(UiClickTest, NonInteractableButtonTakesNoClickAndBecomesClickableWhenEnabled) {
    ClickOn("Locked Button");
    EXPECT_EQ(probe()->pings, 0);
    Vec2 c = Rect("Locked Button").center();
    // A locked button still catches the pointer, so TargetAt names it, but it does not count as
    // interactable. Setting the flag is enough to change the answer, without a frame in between.
    EXPECT_FALSE(ui::IsTopmostInteractableAt(Obj("Locked Button"), c));
    EXPECT_EQ(ui::TargetAt(c), Obj("Locked Button"));
    Obj("Locked Button")->GetComponent<Button>()->interactable = true;
    EXPECT_TRUE(ui::IsTopmostInteractableAt(Obj("Locked Button"), c));
    ClickOn("Locked Button");
    EXPECT_EQ(probe()->pings, 1);
}

TEST_F(UiClickTest, ClickNeedsPressAndReleaseOverTheSameWidget) {
    // Both buttons ping the same probe, so a count of 0 rules out a click on the pressed widget
    // and on the one under the release.
    Click(Rect("Play Button").center(), Rect("Other Button").center());
    EXPECT_EQ(probe()->pings, 0);
    Click(Rect("Play Button").center(), {5, 5});
    EXPECT_EQ(probe()->pings, 0);
    // Press and release queued for one frame count too.
    Vec2 c = Rect("Other Button").center();
    // Both button events wait in the queue for a single frame. They must be handled one by one,
    // since looking only at the final button state would miss the click.
    In().QueuePointerPosition(c);
    In().QueueButton(0, true);
    In().QueueButton(0, false);
    Frames(1);
    EXPECT_EQ(probe()->pings, 1);
}

TEST_F(UiClickTest, ALabelInsideAButtonPassesTheClickToIt) {
    // The label has no button of its own, yet it counts as topmost interactable through the button
    // that holds it. TextOf looks the other way, from the button down to the label's text, and
    // gives no value where there is none.
    EXPECT_TRUE(ui::IsTopmostInteractableAt(Obj("Play Button/Label"), Rect("Play Button/Label").center()));
    EXPECT_EQ(ui::TextOf(Obj("Play Button")).value_or(""), "Play");
    EXPECT_FALSE(ui::TextOf(Obj("Locked Button")).has_value());
}

TEST_F(UiClickTest, AnInactiveOrCoveredButtonTakesNoClick) {
    Obj("Play Button")->SetActive(false);
    // The point is written out because an inactive button has no rectangle to ask for. It is the
    // button's centre, 640 - 200 = 440 across and 360 up.
    Click({440, 360});
    EXPECT_EQ(probe()->pings, 0);
    EXPECT_FALSE(ui::ScreenRect(Obj("Play Button")).has_value());
    Obj("Play Button")->SetActive(true);
    // A panel drawn over it (later in the tree) catches the press.
    GameObject* cover = engine->world().CreateObject("Cover", &Obj("Canvas")->transform());
    auto* rt = cover->AddComponent<RectTransform>();
    // Anchors at opposite corners with no size difference make the cover fill the canvas.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // The colour is fully transparent, yet the image still takes the press: raycastTarget decides
    // that, not alpha.
    cover->AddComponent<Image>()->color = Color(0, 0, 0, 0);
    Click({440, 360});
    EXPECT_EQ(probe()->pings, 0);
    EXPECT_EQ(ui::TargetAt({440, 360}), cover);
    cover->GetComponent<Image>()->raycastTarget = false;
    Click({440, 360});
    EXPECT_EQ(probe()->pings, 1);
}

TEST_F(UiClickTest, APanelsBackdropTakesEveryPressOutsideItsFaceWhileItShows) {
    // A small panel with a button of its own, far from the buttons beneath it.
    GameObject* panel = engine->world().CreateObject("Panel", &Obj("Canvas")->transform());
    // The panel covers x 540 to 740 and y 410 to 510, clear of the Play button, which ends at x
    // 520 and y 390. Whatever stops a click on Play must therefore be the backdrop and not the
    // panel's face.
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchoredPosition = {0, 100};
    rt->sizeDelta = {200, 100};
    auto* face = panel->AddComponent<Image>();
    face->backdrop = Color(0, 0, 0, 0.6f);
    GameObject* ok = engine->world().CreateObject("OK", &panel->transform());
    ok->AddComponent<RectTransform>()->sizeDelta = {80, 40};
    ok->AddComponent<Image>();
    // The panel's button raises the same count as the buttons beneath, so the total must stay at 0
    // until OK is clicked.
    ok->AddComponent<Button>()->onClick.AddListener([&] { probe()->Ping(); });
    Frames(1);

    ClickOn("Play Button");
    ClickOn("Other Button");
    EXPECT_EQ(probe()->pings, 0) << "the backdrop hides the buttons beneath";
    // A press on the backdrop belongs to the panel object itself, even far outside its rectangle.
    EXPECT_EQ(ui::TargetAt(Rect("Play Button").center()), panel);
    ClickOn("Panel/OK");
    EXPECT_EQ(probe()->pings, 1) << "the panel's own button still works";

    // Hidden, or with a clear backdrop, the panel takes only presses on itself.
    struct Case {
        const char* what;
        bool active;
        Color backdrop;
    };
    // The hidden case keeps its visible backdrop and the clear case keeps its panel active, so
    // each shows that one condition alone lets the press through.
    const Case cases[] = {{"panel hidden", false, Color(0, 0, 0, 0.6f)},
                          {"clear backdrop", true, Color::Clear()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetActive(c.active);
        face->backdrop = c.backdrop;
        Frames(1);
        // The count runs on from the earlier clicks, so each case measures only its own increase.
        int before = probe()->pings;
        ClickOn("Play Button");
        EXPECT_EQ(probe()->pings, before + 1);
    }
}

TEST_F(UiClickTest, ToggleFlipsOnClickAndRunsItsActionOnlyOnChange) {
    auto* toggle = Obj("Sound Toggle")->GetComponent<Toggle>();
    GameObject* check = Obj("Sound Toggle/Check");
    EXPECT_TRUE(check->activeSelf());
    ClickOn("Sound Toggle");
    EXPECT_FALSE(toggle->isOn);
    EXPECT_FALSE(check->activeSelf());
    EXPECT_FALSE(Obj("Probe")->activeSelf()) << "the toggle hands its new state to the call";
    // Makes the probe active again first, so that a wrongly repeated call with false would show as
    // an inactive probe.
    Obj("Probe")->SetActive(true);
    toggle->SetIsOn(false);
    EXPECT_TRUE(Obj("Probe")->activeSelf()) << "no change, no action";
    int calls = 0;
    // The weights tell the states apart: one call with true adds 1, one with false adds 100. A
    // total of 1 means exactly one call, with true.
    toggle->onValueChanged.AddListener([&](bool on) { calls += on ? 1 : 100; });
    toggle->SetIsOn(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(check->activeSelf());
    // This really changes the state from on to off, but the listener stays silent and the total
    // remains 1.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(calls, 1);
}

TEST_F(UiClickTest, PressedAndDisabledWidgetsTintTheirGraphic) {
    auto* image = Obj("Play Button")->GetComponent<Image>();
    auto* locked = Obj("Locked Button")->GetComponent<Image>();
    // The disabled look shows as lower alpha in drawColor after nothing more than the frame run by
    // Load. The pressed look below is seen in the red channel instead.
    EXPECT_LT(locked->drawColor().a, 1.0f);
    In().QueuePointerPosition(Rect("Play Button").center());
    In().QueueButton(0, true);
    Frames(1);
    EXPECT_LT(image->drawColor().r, 0.9f);
    // The release is queued ahead of the move, so it still happens over the button. After this one
    // frame the tint has to be gone completely.
    In().QueueButton(0, false);
    In().QueuePointerPosition({5, 5});
    Frames(1);
    EXPECT_EQ(image->drawColor(), Color::White());
}

// A scrolling list whose rows report their own number to the probe, so lastValue tells which row
// was clicked. Inertia is off, so the content stays where the drag leaves it and positions can be
// compared exactly.
class UiListTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string items;
        for (int i = 1; i <= 10; ++i) {
            std::string n = "Item " + std::to_string(i);
            // The rows ask for no width and the content for no height: the layout group sets the
            // first and the size fitter the second.
            items +=
                (i > 1 ? "," : "") +
                Element(
                    n, R"("sizeDelta": [0, 50])",
                    R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": "probe", "component": "Probe", "method": "Count", "arg": )" +
                        std::to_string(i) + "}]}");
        }
        // A 200-high viewport at the screen's centre holding ten 50-high rows, 10 apart.
        Load(Element(
            "Mode List", R"("sizeDelta": [300, 200])",
            R"({"type": "Image"}, {"type": "ScrollRect", "content": {"ref": "content"}, "inertia": false})",
            Element(
                "Content",
                R"("anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 0])",
                R"({"type": "VerticalLayoutGroup", "spacing": 10, "padding": {"left": 5, "right": 5, "top": 5, "bottom": 5}}, {"type": "ContentSizeFitter"})",
                items, "content")));
    }
};

TEST_F(UiListTest, LayoutGroupStacksRowsAndTheFitterSizesTheContent) {
    // The viewport spans y 260..460; the content hangs from its top: 5 + 10*50 + 9*10 + 5 high.
    ExpectRect(Rect("Content"), 490, 460 - 600, 300, 600);
    // Padding of 5 on each side makes the row 300 - 10 = 290 wide, starting at 495. Its bottom
    // edge is 5 + 50 below the top of the viewport, and each further row lies 60 lower.
    ExpectRect(Rect("Item 1"), 495, 460 - 55, 290, 50);
    ExpectRect(Rect("Item 2"), 495, 460 - 115, 290, 50);
}

TEST_F(UiListTest, RowsOutsideTheViewportAreNotClickable) {
    // The centre of row 8 lies 5 + 7 * 60 + 25 = 450 below the top, at y = 10. That is still on
    // the screen, so it has to be the viewport's clipping that keeps the row from being hit.
    Vec2 hidden = Rect("Item 8").center();
    EXPECT_LT(hidden.y, 260);
    EXPECT_NE(ui::TargetAt(hidden), Obj("Item 8"));
    Click(Rect("Item 1").center());
    EXPECT_EQ(probe()->lastValue, 1);
}

TEST_F(UiListTest, DraggingScrollsTheListAndClicksNothingAndStopsAtTheEnd) {
    Vec2 start = Rect("Item 2").center();
    In().QueuePointerPosition(start);
    In().QueueButton(0, true);
    Frames(1);
    // Five moves of 20 in separate frames add up to 100. The content must follow by the full
    // distance, with nothing lost to the start of the drag.
    for (int i = 1; i <= 5; ++i) {
        In().QueuePointerPosition({start.x, start.y + 20 * i});
        Frames(1);
    }
    In().QueueButton(0, false);
    Frames(1);
    // The rows pass 1 to 10, so -1 means that no row's call has run.
    EXPECT_EQ(probe()->lastValue, -1) << "a drag is no click";
    EXPECT_NEAR(Rect("Item 2").center().y, start.y + 100, 1e-3);
    // Far beyond the end: the last row stops at the bottom of the viewport.
    In().QueuePointerPosition(Rect("Mode List").center());
    In().QueueButton(0, true);
    Frames(1);
    // The content is 600 high in a viewport of 200, so it can travel 400 at most; the drag asks
    // for far more and must be clamped.
    In().QueuePointerPosition({start.x, start.y + 3000});
    Frames(1);
    In().QueueButton(0, false);
    Frames(1);
    EXPECT_NEAR(Rect("Content").y, 260, 1e-3);
    auto* scroll = Obj("Mode List")->GetComponent<ScrollRect>();
    // Vertically 0 is the end of the list and 1 its start, so setting 1 below brings the content's
    // top back to 460.
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, 1e-3);
    scroll->SetNormalizedPosition({0, 1});
    Frames(1);
    EXPECT_NEAR(Rect("Content").yMax(), 460, 1e-3);
    // The wheel scrolls too.
    In().QueuePointerPosition(Rect("Mode List").center());
    // A negative wheel step moves towards the end of the list: the content rises by 40, from 460
    // to 500.
    In().QueueScroll({0, -1});
    Frames(2);
    EXPECT_NEAR(Rect("Content").yMax(), 500, 1e-3);
}

TEST_F(UiTest, GridFillsRowsOfCellsLeftToRightTopToBottom) {
    std::string cells;
    for (int i = 0; i < 5; ++i)
        cells += (i ? "," : "") + Element("Cell" + std::to_string(i), R"("sizeDelta": [1, 1])");
    Load(Element(
        "Grid", R"("anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [350, 400])",
        R"({"type": "GridLayoutGroup", "cellSize": [100, 80], "spacing": [10, 20], "padding": {"left": 10, "top": 10}})",
        cells));
    // 350 wide: 3 columns of 100 with 10 between after a padding of 10.
    ExpectRect(Rect("Cell0"), 10, 720 - 90, 100, 80);
    // Columns start 100 + 10 apart, so the third begins at 10 + 2 * 110 = 230 and ends at 330. A
    // fourth would end at 440, past the width of 350, so Cell3 starts a new row 80 + 20 lower. The
    // cells' own size of 1 by 1 is replaced by cellSize.
    ExpectRect(Rect("Cell2"), 230, 720 - 90, 100, 80);
    ExpectRect(Rect("Cell3"), 10, 720 - 190, 100, 80);
}

TEST_F(UiTest, FixedColumnCountSetsTheColumns) {
    // The column count can be asked of a bare component, with no scene or engine.
    GridLayoutGroup g;
    g.constraint = GridConstraint::FixedColumnCount;
    g.constraintCount = 4;
    EXPECT_EQ(g.Columns(10, 100), 4);
    g.constraint = GridConstraint::FixedRowCount;
    g.constraintCount = 3;
    // Ten cells in 3 rows need 10 / 3 columns, rounded up to 4; rounding down would leave one cell
    // without a place.
    EXPECT_EQ(g.Columns(10, 100), 4);
    g.constraint = GridConstraint::Flexible;
    EXPECT_EQ(g.Columns(10, 50), 1) << "at least one column";
}

TEST_F(UiTest, UnknownSpriteIsAContentErrorNamingIt) {
    // Loads the scene by hand, because Load treats any error as a failure. The message has to name
    // both the sprite and the object that uses it.
    WriteScene("Bad", CanvasScene(Element("Icon", R"("sizeDelta": [10, 10])",
                                          R"({"type": "Image", "sprite": "nope"})")));
    MakeEngine();
    std::vector<std::string> errors;
    engine->scenes().LoadSceneNow("Bad", &errors);
    // Stops the test here unless there is exactly one error, since the lines below index the
    // first.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sprite 'nope'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Icon"), std::string::npos) << errors[0];
}

namespace {

// The back key closes the topmost open panel through its own Close, No or Back button.
class BackKeyPanels : public UiTest {
  protected:
    // Builds a full panel whose name is also its id, so that the button's configured call can
    // switch off the panel holding it. An empty button name gives a panel without a way out.
    static std::string PanelJson(const std::string& name, const std::string& button, bool active) {
        std::string close =
            button.empty()
                ? std::string()
                : Element(button, R"("sizeDelta": [100, 40])",
                          R"({"type": "Image"}, {"type": "Button", "onClick": [{"target": ")" + name +
                              R"(", "component": "GameObject", "method": "SetActive", "arg": false}]})");
        std::string s = Element(name, R"("sizeDelta": [400, 300])",
                                R"({"type": "Image", "backdrop": [0, 0, 0, 0.5]})", close, name);
        // The element text ends in its closing brace, so inserting one character before the end
        // puts the field inside the object: "...]}" becomes "...], "active": false}".
        if (!active) s.insert(s.size() - 1, R"(, "active": false)");
        return s;
    }
};

TEST_F(BackKeyPanels, CloseTheTopPanelByItsOwnButtonOnly) {
    // Hud is the last sibling and so drawn on top, but it has no backdrop. The calls below must
    // pass over it and over the inactive panels.
    Load(PanelJson("Store", "Close", true) + "," + PanelJson("Message", "Close BTN", true) + "," +
         PanelJson("Exit", "No BTN", false) + "," + PanelJson("Loading", "", false) + "," +
         Element("Hud", R"("sizeDelta": [100, 100])", R"({"type": "Image"})"));
    // No frame runs between the calls: each one closes its panel before it returns, so the next
    // already finds the panel beneath.
    EXPECT_TRUE(ui::CloseTopPanel());
    EXPECT_FALSE(Obj("Message")->activeSelf()) << "the later sibling is on top";
    EXPECT_TRUE(Obj("Store")->activeSelf());
    EXPECT_TRUE(ui::CloseTopPanel());
    EXPECT_FALSE(Obj("Store")->activeSelf());
    EXPECT_FALSE(ui::CloseTopPanel()) << "a plain image is no panel";
    // Shown only now, so that its No button is tried with no other panel open.
    Obj("Exit")->SetActive(true);
    EXPECT_TRUE(ui::CloseTopPanel());
    EXPECT_FALSE(Obj("Exit")->activeSelf());
    Obj("Loading")->SetActive(true);
    EXPECT_FALSE(ui::CloseTopPanel()) << "a panel without a way out is left up";
    EXPECT_TRUE(Obj("Loading")->activeSelf());
}

}  // namespace
