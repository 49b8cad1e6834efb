/*
 * Turns the results of single plays into text lines and per-level balance figures. ProgressLine
 * and SummaryLine read the results directly, while the balance goes through two stages:
 * BalanceRows groups plays by mode and level and reduces the winning figures with Median, then
 * BalanceTable or BalanceCsv only formats the finished rows. Both formatters therefore show the
 * same numbers, and a new figure has to be gathered in BalanceRows before either can print it.
 * Nothing is kept between calls.
 */
#include "app/bot/LevelTally.h"

#include <algorithm>
#include <cstdio>

namespace kestra {

namespace {

// The format must consume exactly one double. snprintf cuts the text at 63 characters and always
// ends it, so a huge value is shortened but cannot overrun the buffer.
std::string Format(const char* fmt, double v) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

// to_string already writes the minus of a negative number, so only the plus is added here; zero
// comes out as "+0".
std::string Signed(int v) {
    return (v >= 0 ? "+" : "") + std::to_string(v);
}

// A level of 0 or less means there is no number to show, so the mode stands alone.
std::string LevelName(const std::string& mode, int level) {
    return level > 0 ? mode + " level " + std::to_string(level) : mode;
}

// CSV quotes a field that holds a separator, a quote or a line break.
std::string CsvField(const std::string& s) {
    // Plain text passes through unquoted, and so does an empty field.
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

const char* OutcomeName(PlayOutcome outcome) {
    switch (outcome) {
        case PlayOutcome::Won:
            return "won";
        case PlayOutcome::Lost:
            return "lost";
        default:
            return "unfinished";
    }
}

const char* CauseName(LossCause cause) {
    switch (cause) {
        case LossCause::Shot:
            return "shot";
        case LossCause::Time:
            return "time";
        default:
            return "none";
    }
}

std::string ProgressLine(const PlayResult& r) {
    std::string line = "autoplay: " + LevelName(r.mode, r.level) + ": " + OutcomeName(r.outcome) + " in " +
                       Format("%.1f", r.gameTime) + " s, coins " + Signed(r.coins) + ", gems " +
                       Signed(r.gems);
    // Only a count of exactly 1 takes the singular, so zero reads "0 shots".
    line += " (" + std::to_string(r.shots) + (r.shots == 1 ? " shot, " : " shots, ") +
            std::to_string(r.kills) + (r.kills == 1 ? " enemy felled)" : " enemies felled)");
    return line;
}

std::string SummaryLine(const std::vector<PlayResult>& results) {
    int won = 0, lost = 0, coins = 0, gems = 0;
    for (const PlayResult& r : results) {
        // Each comparison adds 1 when true and 0 when false.
        won += r.outcome == PlayOutcome::Won;
        lost += r.outcome == PlayOutcome::Lost;
        coins += r.coins;
        gems += r.gems;
    }
    // Whatever is neither won nor lost counts as unfinished, so the three counts always add up to
    // the number of plays.
    int unfinished = static_cast<int>(results.size()) - won - lost;
    return "autoplay: " + std::to_string(results.size()) + (results.size() == 1 ? " play, " : " plays, ") +
           std::to_string(won) + " won, " + std::to_string(lost) + " lost, " + std::to_string(unfinished) +
           " unfinished; coins " + Signed(coins) + ", gems " + Signed(gems);
}

// The list is taken by value because sorting reorders it; the caller's own list keeps its order.
double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    // With 10, 20, 40 the middle is v[1] = 20; with 10, 20, 40, 80 it is (v[1] + v[2]) / 2 = 30.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Only a strictly larger count replaces the current worst, and the map is walked in name order, so
// on a tie the name that sorts first wins. An empty map leaves "" and 0, which callers test
// through the count.
std::pair<std::string, int> BalanceRow::worstEnemy() const {
    std::pair<std::string, int> worst{"", 0};
    for (const auto& [name, n] : lostTo)
        if (n > worst.second) worst = {name, n};
    return worst;
}

std::vector<BalanceRow> BalanceRows(const std::vector<PlayResult>& results) {
    // A row under construction, with the raw values its medians need. The lists are filled by won
    // plays only and dropped once the row is finished.
    struct Acc {
        BalanceRow row;
        std::vector<double> times, left, coins, gems, bandCoins, bandGems;
    };
    std::vector<Acc> acc;
    for (const PlayResult& r : results) {
        // A linear search instead of a map keeps the rows in the order the levels were first met.
        auto it = std::find_if(acc.begin(), acc.end(),
                               [&](const Acc& a) { return a.row.mode == r.mode && a.row.level == r.level; });
        if (it == acc.end()) {
            acc.push_back({});
            // push_back may move the whole vector, which invalidates the old iterator, so it is
            // taken afresh from the end.
            it = acc.end() - 1;
            it->row.mode = r.mode;
            it->row.level = r.level;
        }
        BalanceRow& row = it->row;
        ++row.plays;
        // A result without a limit does not wipe one seen earlier; the last positive limit is the
        // one kept.
        if (r.timeLimit > 0) row.timeLimit = r.timeLimit;
        if (r.outcome == PlayOutcome::Won) {
            ++row.wins;
            it->times.push_back(r.gameTime);
            // A negative value means unknown and is left out, so this list can be shorter than the
            // others; if it stays empty its median is 0.
            if (r.timeLeft >= 0) it->left.push_back(r.timeLeft);
            it->coins.push_back(r.coins);
            it->gems.push_back(r.gems);
            it->bandCoins.push_back(r.bandCoins);
            it->bandGems.push_back(r.bandGems);
            row.gemBandWins += r.bandGems > 0;
        } else if (r.outcome == PlayOutcome::Lost) {
            if (r.cause == LossCause::Time) {
                ++row.lostTime;
            } else {
                // Every loss not caused by time lands here, including one whose cause is None.
                // Each also adds one under a name, with "?" for an unnamed enemy, so the counts in
                // lostTo sum to lostShot.
                ++row.lostShot;
                ++row.lostTo[r.lostTo.empty() ? "?" : r.lostTo];
            }
        }
    }
    std::vector<BalanceRow> rows;
    for (Acc& a : acc) {
        a.row.medianTime = Median(a.times);
        a.row.medianLeft = Median(a.left);
        a.row.medianCoins = Median(a.coins);
        a.row.medianGems = Median(a.gems);
        a.row.medianBandCoins = Median(a.bandCoins);
        a.row.medianBandGems = Median(a.bandGems);
        rows.push_back(a.row);
    }
    return rows;
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    // The first column is never narrower than its heading and grows to the longest level name.
    size_t width = 5;  // "level"
    for (const BalanceRow& r : rows) width = std::max(width, LevelName(r.mode, r.level).size());
    char line[512];
    // The column widths here must match those of the row format below, or the headings drift from
    // their figures. The star takes an int, hence the cast.
    std::snprintf(line, sizeof line, "%-*s  %7s  %5s  %13s  %5s  %11s  %7s  %10s  %s\n",
                  static_cast<int>(width), "level", "wins", "win %", "time / limit", "left", "band c/g",
                  "gem win", "lost s/t", "most losses at");
    std::string out = line;
    for (const BalanceRow& r : rows) {
        std::string wins = std::to_string(r.wins) + "/" + std::to_string(r.plays);
        std::string limit = r.timeLimit > 0 ? Format("%.0f s", r.timeLimit) : "none";
        // Without a win there is no median time, but the limit is still worth showing: "- / 60 s".
        std::string time = r.wins ? Format("%.1f", r.medianTime) + " / " + limit : "- / " + limit;
        std::string left = r.wins && r.timeLimit > 0 ? Format("%.0f%%", r.medianLeft) : "-";
        std::string band =
            r.wins ? Format("%g", r.medianBandCoins) + " / " + Format("%g", r.medianBandGems) : "-";
        // The test for wins also guards the division; 3 band wins out of 4 wins give 75%.
        std::string gemWins = r.wins ? Format("%.0f%%", 100.0 * r.gemBandWins / r.wins) : "-";
        std::string lost = std::to_string(r.lostShot) + " / " + std::to_string(r.lostTime);
        auto [enemy, n] = r.worstEnemy();
        std::string worst =
            n ? enemy + " (" + std::to_string(n) + " of " + std::to_string(r.lostShot) + ")" : "-";
        std::snprintf(line, sizeof line, "%-*s  %7s  %5.0f  %13s  %5s  %11s  %7s  %10s  %s\n",
                      static_cast<int>(width), LevelName(r.mode, r.level).c_str(), wins.c_str(), r.winRate(),
                      time.c_str(), left.c_str(), band.c_str(), gemWins.c_str(), lost.c_str(), worst.c_str());
        out += line;
    }
    return out;
}

// The heading and the row expression must list the columns in the same order. Unlike the table, a
// level never won gets zeros here instead of dashes, so numeric columns stay numeric. Only the
// mode and the enemy are free text and need CsvField.
std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string out =
        "mode,level,plays,wins,median_time,median_coins,median_gems,win_rate,time_limit,median_time_left,"
        "band_coins,band_gems,gem_band_wins,lost_shot,lost_time,most_losses_at,most_losses\n";
    for (const BalanceRow& r : rows) {
        auto [enemy, n] = r.worstEnemy();
        out += CsvField(r.mode) + "," + std::to_string(r.level) + "," + std::to_string(r.plays) + "," +
               std::to_string(r.wins) + "," + Format("%.2f", r.medianTime) + "," +
               Format("%g", r.medianCoins) + "," + Format("%g", r.medianGems) + "," +
               Format("%.1f", r.winRate()) + "," + Format("%g", r.timeLimit) + "," +
               Format("%.1f", r.medianLeft) + "," + Format("%g", r.medianBandCoins) + "," +
               Format("%g", r.medianBandGems) + "," + std::to_string(r.gemBandWins) + "," +
               std::to_string(r.lostShot) + "," + std::to_string(r.lostTime) + "," + CsvField(enemy) + "," +
               std::to_string(n) + "\n";
    }
    return out;
}

}  // namespace kestra
