// The autoplay bot's account of what it played: one result per play of a level, the progress
// line written when a play ends, the summary line, and the balance table (per level: win rate,
// median winning time against the limit, the reward band reached, losses by cause and by enemy)
// as text and as CSV.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kestra {

enum class PlayOutcome { Won, Lost, Unfinished };
enum class LossCause { None, Shot, Time };

struct PlayResult {
    std::string mode;  // the session's mode, or the scene's name where no mode was chosen
    int level = 0;     // 0 where the scene is not a level of a mode
    PlayOutcome outcome = PlayOutcome::Unfinished;
    double gameTime = 0;  // game seconds from the level's start to its outcome
    int coins = 0;        // earned during the play (spending counts against it)
    int gems = 0;
    int shots = 0;
    int kills = 0;
    double timeLimit = 0;  // seconds; 0 for a level without a limit
    double timeLeft = -1;  // percent of the limit left at a win (100 untimed); -1 unknown
    int bandCoins = 0;     // what the reward bands matched by timeLeft pay, whether or not
    int bandGems = 0;      // they paid this time (a level's gems are paid once)
    LossCause cause = LossCause::None;
    std::string lostTo;  // the enemy the view was turned to when the player was shot
};

const char* OutcomeName(PlayOutcome outcome);
const char* CauseName(LossCause cause);
// "autoplay: Default level 2: won in 14.2 s, coins +50, gems +0 (3 shots, 3 enemies felled)".
std::string ProgressLine(const PlayResult& r);
// "autoplay: 6 plays, 6 won, 0 lost, 0 unfinished; coins +300, gems +2".
std::string SummaryLine(const std::vector<PlayResult>& results);

struct BalanceRow {
    std::string mode;
    int level = 0;
    int plays = 0;
    int wins = 0;
    double timeLimit = 0;   // seconds, 0 untimed
    double medianTime = 0;  // the medians are over won plays only
    double medianLeft = 0;  // percent of the limit left
    double medianCoins = 0;
    double medianGems = 0;
    double medianBandCoins = 0;
    double medianBandGems = 0;
    int gemBandWins = 0;  // wins that reached a band paying gems
    int lostShot = 0;
    int lostTime = 0;
    std::map<std::string, int> lostTo;  // shot losses by the enemy faced

    double winRate() const { return plays ? 100.0 * wins / plays : 0; }
    // The enemy behind the most shot losses ("" for none) and how many.
    std::pair<std::string, int> worstEnemy() const;
};

// One row per level in the order first played.
std::vector<BalanceRow> BalanceRows(const std::vector<PlayResult>& results);
// The median of the values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);
// The table as aligned text lines, a header first.
std::string BalanceTable(const std::vector<BalanceRow>& rows);
// The table as CSV: "mode,level,plays,wins,median_time,median_coins,median_gems,..." and one
// line per row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);

}  // namespace kestra
