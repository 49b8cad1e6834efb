// The bot's account of its plays: progress and summary lines, and the balance table.
#include <gmock/gmock.h>

#include "app/bot/LevelTally.h"

namespace kestra {
namespace {

// Sets only what the tests share. Fields such as shots, kills, cause, timeLimit and the band
// values keep their PlayResult defaults until a test or the helpers below fill them in.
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
    // The input need not be sorted: {9, 1, 5} gives its middle value 5, and an even count gives
    // the mean of the two middle values, (4 + 6) / 2 = 5 for {8, 2, 4, 6}. No values give 0, not
    // an error. In the last case 100 does not pull the result up, as it would a mean.
    const Case cases[] = {{{}, 0}, {{4}, 4}, {{9, 1, 5}, 5}, {{8, 2, 4, 6}, 5}, {{3, 3, 1, 100}, 3}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Median(c.values), c.median) << c.values.size();
}

TEST(LevelTallyTest, LinesSayWhatWasPlayedAndEarned) {
    PlayResult won = Play("Default", 2, PlayOutcome::Won, 14.26, 50, 1);
    won.shots = 3;
    won.kills = 3;
    EXPECT_EQ(ProgressLine(won),
              "autoplay: Default level 2: won in 14.3 s, coins +50, gems +1 (3 shots, 3 enemies felled)");
    // Level 0 leaves "level N" out of the line. A loss of coins shows its own minus sign, while
    // zero gems still print as "+0", and a single shot takes the singular.
    PlayResult demo = Play("CombatDemo", 0, PlayOutcome::Lost, 2.5, -20);
    demo.shots = 1;
    EXPECT_EQ(ProgressLine(demo),
              "autoplay: CombatDemo: lost in 2.5 s, coins -20, gems +0 (1 shot, 0 enemies felled)");
    // Totals take in every play, whatever its outcome: 50 - 20 + 0 = 30 coins. The medians of the
    // balance rows, in contrast, use wins alone.
    EXPECT_EQ(SummaryLine({won, demo, Play("Default", 3, PlayOutcome::Unfinished, 60, 0)}),
              "autoplay: 3 plays, 1 won, 1 lost, 1 unfinished; coins +30, gems +1");
}

// An empty enemy stands for a loss that no enemy caused, such as running out of time.
PlayResult Lost(const std::string& mode, int level, LossCause cause, const std::string& enemy = "") {
    PlayResult r = Play(mode, level, PlayOutcome::Lost, 3, 0);
    r.cause = cause;
    r.lostTo = enemy;
    return r;
}

// coins is what the play earned and bandCoins what its band offers, so a test can make them
// differ. bandGems fills both gem fields. left is a percentage of the 60 s limit, not seconds: a
// win in 30 s has 50 left.
PlayResult Won(const std::string& mode, int level, double time, int coins, double left, int bandCoins,
               int bandGems) {
    PlayResult r = Play(mode, level, PlayOutcome::Won, time, coins, bandGems);
    r.timeLimit = 60;
    r.timeLeft = left;
    r.bandCoins = bandCoins;
    r.bandGems = bandGems;
    return r;
}

TEST(LevelTallyTest, BalanceRowsGroupPlaysByLevelInTheOrderFirstPlayed) {
    // The levels are interleaved on purpose, so grouping cannot rely on neighbouring plays. Mode
    // and level together make the key: Endless 1 stays apart from Default 1.
    std::vector<PlayResult> plays = {
        Play("Default", 1, PlayOutcome::Won, 10, 100),  Play("Default", 2, PlayOutcome::Lost, 4, 0),
        Play("Default", 1, PlayOutcome::Won, 12, 80),   Play("Default", 2, PlayOutcome::Won, 20, 60, 2),
        Play("Default", 1, PlayOutcome::Lost, 3, 0),    Play("Endless", 1, PlayOutcome::Won, 30, 10),
        Play("Default", 2, PlayOutcome::Won, 22, 40, 2)};
    std::vector<BalanceRow> rows = BalanceRows(plays);
    // An assertion that ends the test, because the lines below index the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].mode, "Default");
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].plays, 3);
    EXPECT_EQ(rows[0].wins, 2);
    EXPECT_DOUBLE_EQ(rows[0].medianTime, 11);  // the lost play's 3 s counts for nothing
    // The median of 100 and 80. With the lost play's 0 coins counted it would be 80.
    EXPECT_DOUBLE_EQ(rows[0].medianCoins, 90);
    EXPECT_EQ(rows[1].level, 2);
    EXPECT_EQ(rows[1].wins, 2);
    EXPECT_DOUBLE_EQ(rows[1].medianTime, 21);
    EXPECT_DOUBLE_EQ(rows[1].medianCoins, 50);
    EXPECT_DOUBLE_EQ(rows[1].medianGems, 2);
    EXPECT_EQ(rows[2].mode, "Endless");

    std::string table = BalanceTable(rows);
    EXPECT_THAT(table, ::testing::HasSubstr("time / limit"));
    EXPECT_THAT(table, ::testing::HasSubstr("Default level 2"));
    EXPECT_THAT(table, ::testing::HasSubstr("2/3"));
}

TEST(LevelTallyTest, RowsCountLossesByCauseAndEnemyAndTheBandsOfWins) {
    std::vector<PlayResult> plays = {Won("Default", 8, 30, 160, 50, 160, 0),
                                     Won("Default", 8, 20, 160, 66.7, 160, 3),
                                     Won("Default", 8, 25, 0, 58, 160, 3),
                                     Lost("Default", 8, LossCause::Shot, "Enemy B"),
                                     Lost("Default", 8, LossCause::Shot, "Enemy E"),
                                     Lost("Default", 8, LossCause::Shot, "Enemy B"),
                                     Lost("Default", 8, LossCause::Time),
                                     Play("Default", 8, PlayOutcome::Unfinished, 60, 0)};
    std::vector<BalanceRow> rows = BalanceRows(plays);
    ASSERT_EQ(rows.size(), 1u);
    const BalanceRow& r = rows[0];
    EXPECT_EQ(r.plays, 8);
    EXPECT_EQ(r.wins, 3);
    // The unfinished play counts in the divisor: 3 wins of 8 plays, in percent.
    EXPECT_DOUBLE_EQ(r.winRate(), 37.5);
    EXPECT_DOUBLE_EQ(r.timeLimit, 60);
    EXPECT_DOUBLE_EQ(r.medianTime, 25);
    EXPECT_DOUBLE_EQ(r.medianLeft, 58);
    EXPECT_DOUBLE_EQ(r.medianBandCoins, 160);
    EXPECT_DOUBLE_EQ(r.medianBandGems, 3);  // reached, though paid only once
    EXPECT_DOUBLE_EQ(r.medianGems, 3);
    // Counts the wins whose band offers gems; the first win has bandGems 0.
    EXPECT_EQ(r.gemBandWins, 2);
    EXPECT_EQ(r.lostShot, 3);
    EXPECT_EQ(r.lostTime, 1);
    EXPECT_EQ(r.worstEnemy(), std::make_pair(std::string("Enemy B"), 2));

    std::string table = BalanceTable(rows);
    EXPECT_THAT(table, ::testing::HasSubstr("3/8"));
    EXPECT_THAT(table, ::testing::HasSubstr("25.0 / 60 s"));
    EXPECT_THAT(table, ::testing::HasSubstr("160 / 3"));
    EXPECT_THAT(table, ::testing::HasSubstr("67%"));  // two of three wins in a gem band
    EXPECT_THAT(table, ::testing::HasSubstr("3 / 1"));
    EXPECT_THAT(table, ::testing::HasSubstr("Enemy B (2 of 3)"));
    // Comparing the whole text fixes the column order, the decimals of each column and the closing
    // line break. Gem-band wins are a plain count here, where the table shows a percentage.
    EXPECT_EQ(
        BalanceCsv(rows),
        "mode,level,plays,wins,median_time,median_coins,median_gems,win_rate,time_limit,median_time_left,"
        "band_coins,band_gems,gem_band_wins,lost_shot,lost_time,most_losses_at,most_losses\n"
        "Default,8,8,3,25.00,160,3,37.5,60,58.0,160,3,2,3,1,Enemy B,2\n");
}

TEST(LevelTallyTest, ALevelNeverWonHasNoMediansAndSaysSo) {
    std::vector<BalanceRow> rows = BalanceRows({Lost("Endless", 6, LossCause::Time)});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].wins, 0);
    EXPECT_DOUBLE_EQ(rows[0].medianTime, 0);
    EXPECT_THAT(BalanceTable(rows), ::testing::HasSubstr("- / none"));
}

TEST(LevelTallyTest, CsvQuotesANameThatHoldsASeparator) {
    std::vector<BalanceRow> rows = BalanceRows({Play("Hard, \"really\"", 1, PlayOutcome::Won, 1, 1)});
    // The name holds a comma and quotes, so the field is quoted and each inner quote doubled. The
    // leading line break in the pattern ties the match to the start of a row.
    EXPECT_THAT(BalanceCsv(rows), ::testing::HasSubstr("\n\"Hard, \"\"really\"\"\",1,1,1,"));
}

}  // namespace
}  // namespace kestra
