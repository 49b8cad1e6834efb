#include "app/bot/LevelTally.h"

#include <algorithm>
#include <cstdio>

namespace kestra {

namespace {

std::string Format(const char* fmt, double v) {
    char text[64];
    std::snprintf(text, sizeof text, fmt, v);
    return text;
}

std::string Signed(int v) {
    return (v >= 0 ? "+" : "") + std::to_string(v);
}

std::string LevelName(const std::string& mode, int level) {
    return level > 0 ? mode + " level " + std::to_string(level) : mode;
}

// CSV quotes a field that holds a separator, a quote or a line break.
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) {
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

std::string ProgressLine(const PlayResult& r) {
    std::string line = "autoplay: " + LevelName(r.mode, r.level) + ": " + OutcomeName(r.outcome) + " in " +
                       Format("%.1f", r.gameTime) + " s, coins " + Signed(r.coins) + ", gems " +
                       Signed(r.gems);
    line += " (" + std::to_string(r.shots) + (r.shots == 1 ? " shot, " : " shots, ") +
            std::to_string(r.kills) + (r.kills == 1 ? " enemy felled)" : " enemies felled)");
    return line;
}

std::string SummaryLine(const std::vector<PlayResult>& results) {
    int won = 0, lost = 0, coins = 0, gems = 0;
    for (const PlayResult& r : results) {
        won += r.outcome == PlayOutcome::Won;
        lost += r.outcome == PlayOutcome::Lost;
        coins += r.coins;
        gems += r.gems;
    }
    int unfinished = static_cast<int>(results.size()) - won - lost;
    return "autoplay: " + std::to_string(results.size()) + (results.size() == 1 ? " play, " : " plays, ") +
           std::to_string(won) + " won, " + std::to_string(lost) + " lost, " + std::to_string(unfinished) +
           " unfinished; coins " + Signed(coins) + ", gems " + Signed(gems);
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<BalanceRow> BalanceRows(const std::vector<PlayResult>& results) {
    struct Acc {
        BalanceRow row;
        std::vector<double> times, coins, gems;
    };
    std::vector<Acc> acc;
    for (const PlayResult& r : results) {
        auto it = std::find_if(acc.begin(), acc.end(),
                               [&](const Acc& a) { return a.row.mode == r.mode && a.row.level == r.level; });
        if (it == acc.end()) {
            acc.push_back({});
            it = acc.end() - 1;
            it->row.mode = r.mode;
            it->row.level = r.level;
        }
        ++it->row.plays;
        it->row.wins += r.outcome == PlayOutcome::Won;
        it->times.push_back(r.gameTime);
        it->coins.push_back(r.coins);
        it->gems.push_back(r.gems);
    }
    std::vector<BalanceRow> rows;
    for (Acc& a : acc) {
        a.row.medianTime = Median(a.times);
        a.row.medianCoins = Median(a.coins);
        a.row.medianGems = Median(a.gems);
        rows.push_back(a.row);
    }
    return rows;
}

std::string BalanceTable(const std::vector<BalanceRow>& rows) {
    size_t width = 5;  // "level"
    for (const BalanceRow& r : rows) width = std::max(width, LevelName(r.mode, r.level).size());
    char line[256];
    std::snprintf(line, sizeof line, "%-*s  %7s  %11s  %12s  %11s\n", static_cast<int>(width), "level",
                  "wins", "median time", "median coins", "median gems");
    std::string out = line;
    for (const BalanceRow& r : rows) {
        std::string wins = std::to_string(r.wins) + "/" + std::to_string(r.plays);
        std::snprintf(line, sizeof line, "%-*s  %7s  %9.1f s  %12g  %11g\n", static_cast<int>(width),
                      LevelName(r.mode, r.level).c_str(), wins.c_str(), r.medianTime, r.medianCoins,
                      r.medianGems);
        out += line;
    }
    return out;
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    std::string out = "mode,level,plays,wins,median_time,median_coins,median_gems\n";
    for (const BalanceRow& r : rows) {
        out += CsvField(r.mode) + "," + std::to_string(r.level) + "," + std::to_string(r.plays) + "," +
               std::to_string(r.wins) + "," + Format("%.2f", r.medianTime) + "," +
               Format("%g", r.medianCoins) + "," + Format("%g", r.medianGems) + "\n";
    }
    return out;
}

}  // namespace kestra
