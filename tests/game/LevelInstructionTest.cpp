// The objective typewriter: one character per wait, the first at once, the OK button after the
// last wait, game time, whole characters, and a new objective replacing one being typed.
#include <gmock/gmock.h>

#include "ScriptingFixture.h"
#include "game/tutorial/LevelInstruction.h"
#include "platform/core/TimeState.h"
#include "platform/ui/Text.h"

namespace kestra::test {
namespace {

// Checks the objective typewriter by stepping game frames and reading back what the label and the
// OK button show. LoadPanel writes a small "Hud" scene, starts the engine, loads the scene and
// keeps a pointer to its LevelInstruction; instruction_ is null until then, so each test calls it
// before ShowObjective. The tests then advance time with Frames and look up the objects by name
// through Shown and OkShown.
class LevelInstructionTest : public ScriptingFixture {
  protected:
    void LoadPanel(float delay, bool withText = true) {
        // The "id" lets okBtn's ref point at the button, while Find goes by name. std::to_string
        // writes six decimals, so 0.01f becomes 0.010000.
        WriteScene("Hud", R"({ "objects": [
          { "id": "ok", "name": "OK", "active": false },
          { "name": "Objective", "components": [ )" +
                              std::string(withText ? R"({ "type": "Text" }, )" : "") +
                              R"({ "type": "LevelInstruction", "delay": )" + std::to_string(delay) +
                              R"(, "okBtn": { "ref": "ok" } } ] } ] })");
        StartEngine();
        Load("Hud");
        instruction_ = Find("Objective")->GetComponent<LevelInstruction>();
    }
    std::string Shown() { return Find("Objective")->GetComponent<Text>()->text; }
    bool OkShown() { return Find("OK")->activeSelf(); }
    LevelInstruction* instruction_ = nullptr;
};

struct Pace {
    const char* title;
    float delay;
    double dt;
    int framesPerCharacter;
};

class TypewriterPace : public LevelInstructionTest, public ::testing::WithParamInterface<Pace> {};

// With a delay of 0.25 and frames of 0.1 s, each character takes three frames (0.1, 0.2, 0.3). The
// spare 0.05 s is not carried over: 12 characters take 36 frames, not 30.
TEST_P(TypewriterPace, TypesOneCharacterPerWaitAndShowsOkAfterTheLast) {
    const Pace& p = GetParam();
    LoadPanel(p.delay);
    const std::string objective = "Kill 2 foes!";  // 12 characters
    instruction_->ShowObjective(objective);
    EXPECT_EQ(Shown(), "K") << "the first character at once";
    for (int shown = 1; shown < 12; ++shown) {
        Frames(p.framesPerCharacter, p.dt);
        EXPECT_EQ(Shown(), objective.substr(0, static_cast<size_t>(shown) + 1));
        EXPECT_FALSE(OkShown());
    }
    // One frame short of the twelfth wait, OK must still be hidden.
    Frames(p.framesPerCharacter - 1, p.dt);
    EXPECT_FALSE(OkShown()) << "the last character has its wait too";
    Frames(1, p.dt);
    EXPECT_TRUE(OkShown()) << "after 12 waits";
}

INSTANTIATE_TEST_SUITE_P(Delays, TypewriterPace,
                         ::testing::Values(Pace{"ShorterThanAFrameLastsAFrame", 0.01f, 1.0 / 60, 1},
                                           Pace{"SeveralFramesEach", 0.25f, 0.1, 3}),
                         [](const auto& info) { return std::string(info.param.title); });

TEST_F(LevelInstructionTest, StandsStillWhileTheGameIsFrozen) {
    LoadPanel(0.05f);
    instruction_->ShowObjective("abc");
    Time::SetTimeScale(0);
    // One second of frames is twenty times the delay, so unscaled time would type the whole text.
    Frames(10, 0.1);
    EXPECT_EQ(Shown(), "a");
    Time::SetTimeScale(1);
    Frames(1, 0.1);
    EXPECT_EQ(Shown(), "ab");
}

TEST_F(LevelInstructionTest, CharactersOfSeveralBytesAreShownWhole) {
    LoadPanel(0.01f);
    // In UTF-8, "É" and "é" take two bytes each and the arrow three, so typing by bytes would show
    // broken characters.
    instruction_->ShowObjective("Éé→x");
    EXPECT_EQ(Shown(), "É");
    Frames(1);
    EXPECT_EQ(Shown(), "Éé");
    Frames(1);
    EXPECT_EQ(Shown(), "Éé→");
    // One frame types the "x", the other ends its wait and brings up OK.
    Frames(2);
    EXPECT_EQ(Shown(), "Éé→x");
    EXPECT_TRUE(OkShown());
}

TEST_F(LevelInstructionTest, ANewObjectiveReplacesOneBeingTyped) {
    LoadPanel(0.01f);
    instruction_->ShowObjective("first objective");
    Frames(3);
    instruction_->ShowObjective("next");
    EXPECT_EQ(Shown(), "n");
    // Ten frames outlast the four waits of "next", so typing left over from the first objective
    // would show.
    Frames(10);
    EXPECT_EQ(Shown(), "next");
}

TEST_F(LevelInstructionTest, AnEmptyObjectiveShowsOkAtOnce) {
    LoadPanel(0.01f);
    instruction_->ShowObjective("");
    EXPECT_EQ(Shown(), "");
    EXPECT_TRUE(OkShown());
}

TEST_F(LevelInstructionTest, WithoutATextLabelItIsAnErrorAndNothingIsShown) {
    // Capture begins before loading, so an error logged at either stage is seen.
    LogCapture log;
    LoadPanel(0.01f, false);
    instruction_->ShowObjective("abc");
    Frames(5);
    EXPECT_TRUE(log.Contains("has no Text to show the objective in"));
    EXPECT_FALSE(OkShown());
}

}  // namespace
}  // namespace kestra::test
