// The numbered message tutorial: message 1 at the start, acknowledgements by number only, the
// next message three seconds later, one objective after the last, and the time scale set to 1.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/tutorial/GameTutorial.h"
#include "kit/session/GameManager.h"
#include "platform/core/TimeState.h"

namespace kestra::test {
namespace {

// Every test starts one frame after the scene has loaded, with the panel and message 1 already up.
// The tests then drive the component directly through ShowInstruction and read the result back
// from the scene through Shown.
class GameTutorialTest : public ScriptingFixture {
  protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        WriteScene("Tutorial", R"({ "objects": [
          { "name": "GameController", "tag": "GameController", "components": [ { "type": "Kestra_GameController" } ] },
          { "id": "panel", "name": "Panel", "active": false, "children": [
            { "id": "m1", "name": "M1", "active": false },
            { "id": "m2", "name": "M2", "active": false },
            { "id": "m3", "name": "M3", "active": false } ] },
          { "name": "Tutorial", "components": [ { "type": "GameTutorial", "MsgPanel": { "ref": "panel" },
              "Instruction": [ { "ref": "m1" }, { "ref": "m2" }, { "ref": "m3" } ] } ] } ] })");
        StartEngine();
        // Starting at 2 lets the last test tell one report (1) from two (0).
        GameManager::Instance().Objectives = 2;
        Load("Tutorial");
        Frames(1);
        tutorial_ = Find("Tutorial")->GetComponent<GameTutorial>();
    }
    // Which of the panel and messages 1..3 are shown: "P1--" and the like.
    std::string Shown() {
        // The digit is the second character of the object's name, so message 2 alone on the panel
        // reads "P-2-".
        std::string s = Find("Panel")->activeSelf() ? "P" : "-";
        for (const char* m : {"M1", "M2", "M3"}) s += Find(m)->activeSelf() ? m[1] : '-';
        return s;
    }
    GameTutorial* tutorial_ = nullptr;
};

TEST_F(GameTutorialTest, TheFirstFrameShowsMessageOne) {
    EXPECT_EQ(Shown(), "P1--");
    EXPECT_TRUE(tutorial_->nextMsg);
    EXPECT_EQ(tutorial_->x, 1);
}

TEST_F(GameTutorialTest, OnlyTheNumberOfTheMessageShownIsAcknowledged) {
    // Two of these numbers belong to messages that come later, so knowing a valid number is not
    // enough to skip ahead.
    for (int wrong : {0, 2, 3, -1}) {
        tutorial_->ShowInstruction(wrong);
        EXPECT_EQ(Shown(), "P1--") << "number " << wrong;
    }
    tutorial_->ShowInstruction(1);
    EXPECT_EQ(Shown(), "----");
    // Message 2 is due but not up yet, so this acknowledgement must be lost. If it counted,
    // message 2 would not appear below.
    tutorial_->ShowInstruction(2);
    EXPECT_FALSE(tutorial_->nextMsg) << "no message waits during the pause";
    // The checks at 2.9 and 3.1 seconds bracket the pause without depending on the exact frame in
    // which it ends.
    Seconds(2.9);
    EXPECT_EQ(Shown(), "----");
    Seconds(0.2);
    EXPECT_EQ(Shown(), "P-2-") << "message 2 three seconds after message 1 was acknowledged";
    EXPECT_EQ(tutorial_->x, 2);
}

TEST_F(GameTutorialTest, AcknowledgingTheLastMessageReportsOneObjectiveThreeSecondsLater) {
    // Each wait outlasts the pause, so message k + 1 is up before its number is used.
    for (int k = 1; k <= 2; ++k) {
        tutorial_->ShowInstruction(k);
        Seconds(3.1);
    }
    EXPECT_EQ(Shown(), "P--3");
    tutorial_->ShowInstruction(3);
    Seconds(2.9);
    EXPECT_EQ(GameManager::Instance().Objectives, 2);
    Seconds(0.2);
    EXPECT_EQ(GameManager::Instance().Objectives, 1);
    EXPECT_EQ(Shown(), "----");
    // The number is past the last message, and five seconds would give a second report time to
    // arrive.
    tutorial_->ShowInstruction(4);
    Seconds(5);
    EXPECT_EQ(GameManager::Instance().Objectives, 1) << "reported once";
}

TEST_F(GameTutorialTest, AnAcknowledgementUnfreezesTheGame) {
    Time::SetTimeScale(0);
    tutorial_->ShowInstruction(1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace kestra::test
