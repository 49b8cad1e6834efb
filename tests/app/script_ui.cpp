// `click` and `expect-text` against a real user interface: the click goes through the input
// queue and the event system's hit-testing, so it lands on whatever is topmost.
#include "platform/core/Log.h"
#include "script_support.h"

namespace kestra::test {
namespace {

// A button of 200x100 canvas units at (x, y) from the centre whose click writes `says` on the
// status label.
std::string ButtonAt(const std::string& name, int x, int y, const std::string& says, bool interactable = true,
                     bool active = true) {
    return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100]},
        {"type": "Image"},
        {"type": "Button", "interactable": )" +
           (interactable ? "true" : "false") + R"(,
         "onClick": [{"target": "status", "component": "Text", "method": "SetText", "arg": ")" +
           says + R"("}]}],
      "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ")" +
           name + R"( label"}]}]})";
}

class ScriptUiTest : public ScriptTest {
  protected:
    void SetUp() override {
        ScriptTest::SetUp();
        LoadScene("Ui",
                  R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"id": "status", "name": "Status", "components": [
              {"type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 50]},
              {"type": "Text", "text": "none"}]},
            )" + ButtonAt("Lower", 0, 0, "lower") +
                      "," + ButtonAt("Upper", 50, 20, "upper") + "," +
                      ButtonAt("Locked", -400, 0, "locked", false) + "," +
                      R"({"name": "Menu", "children": [)" + ButtonAt("Go", 400, 0, "hidden go", true, false) +
                      "]}," + ButtonAt("Go", 400, 200, "first go") + "," +
                      ButtonAt("Go", 400, -200, "second go") + "," + ButtonAt("Away", 0, 900, "away") + R"(]},
          {"name": "World", "children": [{"name": "Crate"}]}]})");
    }
};

TEST_F(ScriptUiTest, ClickLandsOnTheTopmostElement) {
    // Upper is drawn after Lower and covers Lower's centre.
    LogCapture log;
    ASSERT_EQ(Play("click Lower\nexpect-text Status \"upper\""), 0) << runner->failure();
    EXPECT_TRUE(log.Contains("the click lands on Canvas/Upper, not on Canvas/Lower"));
    EXPECT_EQ(frames, 2);
}

TEST_F(ScriptUiTest, ClickOnANonInteractableButtonDoesNothing) {
    ASSERT_EQ(Play("click Locked\nexpect-text Status \"none\""), 0) << runner->failure();
}

TEST_F(ScriptUiTest, ClickTakesTheFirstActiveMatch) {
    // Menu/Go comes first but is inactive; of the two active ones the first in scene order.
    ASSERT_EQ(Play("click Go\nexpect-text Status \"first go\""), 0) << runner->failure();
    ASSERT_EQ(Play("click Menu/Go"), 1);
    EXPECT_NE(runner->failure().find("found: no active object matches; Canvas/Menu/Go (inactive)"),
              std::string::npos)
        << runner->failure();
}

TEST_F(ScriptUiTest, ClickNeedsAUiElement) {
    ASSERT_EQ(Play("click Crate"), 1);
    EXPECT_NE(runner->failure().find("found: no active match is a UI element; World/Crate (active)"),
              std::string::npos)
        << runner->failure();
    ASSERT_EQ(Play("click Nothing"), 1);
    EXPECT_NE(runner->failure().find("no object matches 'Nothing'"), std::string::npos) << runner->failure();
}

TEST_F(ScriptUiTest, ClickOnAnElementOffTheScreenFails) {
    // A player cannot press there; the centre is given in window pixels from the top-left.
    ASSERT_EQ(Play("click Away"), 1);
    EXPECT_NE(runner->failure().find("found: its centre (640, -540) is off the screen"), std::string::npos)
        << runner->failure();
    EXPECT_EQ(frames, 0);
}

TEST_F(ScriptUiTest, ExpectTextReadsALabelOrTheLabelUnderIt) {
    // A button's caption is the text of the label under it.
    EXPECT_EQ(Play("expect-text Status none\nexpect-text Upper \"Upper label\"\nexpect-text Upper/Label "
                   "\"Upper label\""),
              0)
        << runner->failure();
    ASSERT_EQ(Play("click Upper\n# a comment between\nexpect-text Status \"lower\""), 1);
    EXPECT_EQ(runner->failedLine(), 3);
    EXPECT_EQ(runner->failure(),
              "test.kes:3: failed: expect-text Status \"lower\"\n  found: Canvas/Status shows \"upper\"");
    EXPECT_EQ(Play("expect-text Crate x"), 1);
    EXPECT_NE(runner->failure().find("found: World/Crate has no text"), std::string::npos);
}

}  // namespace
}  // namespace kestra::test
