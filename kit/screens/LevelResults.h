// The best result of each won level, for the level tiles: the fewest seconds a timed win took
// and the highest reward band it reached. Kept in the preference store (keys
// "Best_Time_<mode>_<level>", "Best_Band_<mode>_<level>" and "Bands_<mode>_<level>"), not in
// the save record, so the record and its digest stay as peers read them.
#pragma once

#include <optional>
#include <string>

namespace kestra {

struct LevelResult {
    int seconds = -1;  // seconds the fastest timed win took; -1 for a level without a timer
    int band = 0;      // reward bands reached, 1..bands
    int bands = 0;     // reward bands the level has
};

struct LevelResults {
    // Keeps the better of the stored result and this win (fewer seconds, more bands).
    static void Record(const std::string& mode, int level, const LevelResult& win);
    // The stored result; nothing for a level never won.
    static std::optional<LevelResult> Get(const std::string& mode, int level);
    // Forgets the results of every level of every saved mode (a progress reset).
    static void Clear();
    // "00:15" and stars for the bands reached, e.g. "00:15  ★★☆"; the stars alone without a time.
    static std::string Describe(const LevelResult& result);
};

}  // namespace kestra
