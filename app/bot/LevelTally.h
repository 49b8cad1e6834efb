// The autoplay bot's account of what it played: one result per play of a level, the progress
// line written when a play ends, the summary line, and the balance table (plays, wins, median
// game time and median reward per level) as text and as CSV.
#pragma once

#include <string>
#include <vector>

namespace kestra {

enum class PlayOutcome { Won, Lost, Unfinished };

struct PlayResult {
    std::string mode;  // the session's mode, or the scene's name where no mode was chosen
    int level = 0;     // 0 where the scene is not a level of a mode
    PlayOutcome outcome = PlayOutcome::Unfinished;
    double gameTime = 0;  // game seconds from the level's start to its outcome
    int coins = 0;        // earned during the play (spending counts against it)
    int gems = 0;
    int shots = 0;
    int kills = 0;
};

const char* OutcomeName(PlayOutcome outcome);
// "autoplay: Default level 2: won in 14.2 s, coins +50, gems +0 (3 shots, 3 enemies felled)".
std::string ProgressLine(const PlayResult& r);
// "autoplay: 6 plays, 6 won, 0 lost, 0 unfinished; coins +300, gems +2".
std::string SummaryLine(const std::vector<PlayResult>& results);

struct BalanceRow {
    std::string mode;
    int level = 0;
    int plays = 0;
    int wins = 0;
    double medianTime = 0;  // over every play, won or not
    double medianCoins = 0;
    double medianGems = 0;
};

// One row per level in the order first played.
std::vector<BalanceRow> BalanceRows(const std::vector<PlayResult>& results);
// The median of the values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
// The table as aligned text lines, a header first.
std::string BalanceTable(const std::vector<BalanceRow>& rows);
// The table as CSV: "mode,level,plays,wins,median_time,median_coins,median_gems" and one line
// per row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);

}  // namespace kestra
