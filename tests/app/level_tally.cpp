// The bot's account of its plays: progress and summary lines, and the balance table.
#include <gmock/gmock.h>

#include "app/bot/LevelTally.h"

namespace kestra {
namespace {

PlayResult Play(const std::string& mode, int level, PlayOutcome outcome, double time, int coins,
                int gems = 0) {
    PlayResult r;
    r.mode = mode;
    r.level = level;
    r.outcome = outcome;
    r.gameTime = time;
    r.coins = coins;
    r.gems = gems;
    return r;
}

TEST(LevelTallyTest, MedianOfOddEvenAndNoValues) {
    struct Case {
        std::vector<double> values;
        double median;
    };
    const Case cases[] = {{{}, 0}, {{4}, 4}, {{9, 1, 5}, 5}, {{8, 2, 4, 6}, 5}, {{3, 3, 1, 100}, 3}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Median(c.values), c.median) << c.values.size();
}

TEST(LevelTallyTest, LinesSayWhatWasPlayedAndEarned) {
    PlayResult won = Play("Default", 2, PlayOutcome::Won, 14.26, 50, 1);
    won.shots = 3;
    won.kills = 3;
    EXPECT_EQ(ProgressLine(won),
              "autoplay: Default level 2: won in 14.3 s, coins +50, gems +1 (3 shots, 3 enemies felled)");
    PlayResult demo = Play("CombatDemo", 0, PlayOutcome::Lost, 2.5, -20);
    demo.shots = 1;
    EXPECT_EQ(ProgressLine(demo),
              "autoplay: CombatDemo: lost in 2.5 s, coins -20, gems +0 (1 shot, 0 enemies felled)");
    EXPECT_EQ(SummaryLine({won, demo, Play("Default", 3, PlayOutcome::Unfinished, 60, 0)}),
              "autoplay: 3 plays, 1 won, 1 lost, 1 unfinished; coins +30, gems +1");
}

TEST(LevelTallyTest, BalanceRowsGroupPlaysByLevelInTheOrderFirstPlayed) {
    std::vector<PlayResult> plays = {
        Play("Default", 1, PlayOutcome::Won, 10, 100),  Play("Default", 2, PlayOutcome::Lost, 4, 0),
        Play("Default", 1, PlayOutcome::Won, 12, 80),   Play("Default", 2, PlayOutcome::Won, 20, 60, 2),
        Play("Default", 1, PlayOutcome::Lost, 3, 0),    Play("Endless", 1, PlayOutcome::Won, 30, 10),
        Play("Default", 2, PlayOutcome::Won, 22, 40, 2)};
    std::vector<BalanceRow> rows = BalanceRows(plays);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mode, "Default");
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].plays, 3);
    EXPECT_EQ(rows[0].wins, 2);
    EXPECT_DOUBLE_EQ(rows[0].medianTime, 10);
    EXPECT_DOUBLE_EQ(rows[0].medianCoins, 80);
    EXPECT_EQ(rows[1].level, 2);
    EXPECT_EQ(rows[1].wins, 2);
    EXPECT_DOUBLE_EQ(rows[1].medianTime, 20);
    EXPECT_DOUBLE_EQ(rows[1].medianCoins, 40);
    EXPECT_DOUBLE_EQ(rows[1].medianGems, 2);
    EXPECT_EQ(rows[2].mode, "Endless");

    EXPECT_EQ(BalanceCsv(rows),
              "mode,level,plays,wins,median_time,median_coins,median_gems\n"
              "Default,1,3,2,10.00,80,0\n"
              "Default,2,3,2,20.00,40,2\n"
              "Endless,1,1,1,30.00,10,0\n");
    std::string table = BalanceTable(rows);
    EXPECT_THAT(table, ::testing::HasSubstr("median time"));
    EXPECT_THAT(table, ::testing::HasSubstr("Default level 2"));
    EXPECT_THAT(table, ::testing::HasSubstr("2/3"));
}

TEST(LevelTallyTest, CsvQuotesANameThatHoldsASeparator) {
    std::vector<BalanceRow> rows = BalanceRows({Play("Hard, \"really\"", 1, PlayOutcome::Won, 1, 1)});
    EXPECT_THAT(BalanceCsv(rows), ::testing::HasSubstr("\n\"Hard, \"\"really\"\"\",1,1,1,"));
}

}  // namespace
}  // namespace kestra
