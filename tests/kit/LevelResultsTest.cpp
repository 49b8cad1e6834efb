#include "kit/screens/Kestra_MainMenu.h"
#include "kit/screens/LevelResults.h"
#include "platform/io/PreferenceStore.h"
#include "support/SessionFixture.h"

namespace kestra::test {
namespace {

using LevelResultsTest = SessionFixture;

// A tile keeps the best of its wins: the fewest seconds and the most bands, whichever win
// brought each; a level never won has nothing to show.
TEST_F(LevelResultsTest, KeepsTheFastestTimeAndTheHighestBand) {
    InitializeSession();
    EXPECT_FALSE(LevelResults::Get("Default", 1));
    LevelResults::Record("Default", 1, {30, 2, 2});
    LevelResults::Record("Default", 1, {20, 1, 2});  // faster, lower band
    LevelResults::Record("Default", 1, {40, 1, 2});
    auto best = LevelResults::Get("Default", 1);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->seconds, 20);
    EXPECT_EQ(best->band, 2);
    EXPECT_EQ(LevelResults::Describe(*best), "00:20  \u2605\u2605");
    EXPECT_FALSE(LevelResults::Get("Endless", 1)) << "per mode";

    StartEngine();  // a new run reads them back from the preferences
    ASSERT_TRUE(LevelResults::Get("Default", 1));
    EXPECT_EQ(LevelResults::Get("Default", 1)->seconds, 20);
}

TEST_F(LevelResultsTest, DescribesTimesAndBands) {
    struct Case {
        LevelResult result;
        const char* text;
    };
    const Case cases[] = {
        {{75, 1, 3}, "01:15  \u2605\u2606\u2606"},
        {{-1, 2, 2}, "\u2605\u2605"},  // an untimed level: the bands alone
        {{9, 0, 0}, "00:09"},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelResults::Describe(c.result), c.text);
}

// A progress reset forgets the results with the rest, and the first character is chosen again.
TEST_F(LevelResultsTest, AProgressResetForgetsThemAndTheChosenCharacter) {
    InitializeSession();
    LevelResults::Record("Default", 2, {50, 1, 1});
    Prefs::SetInt("Player", 2);
    GameObject* o = engine_->world().CreateObject("Menu");
    o->AddComponent<Kestra_MainMenu>()->ResetSaveData();
    EXPECT_FALSE(LevelResults::Get("Default", 2));
    EXPECT_EQ(Prefs::GetInt("Player", -1), 0);
}

}  // namespace
}  // namespace kestra::test
