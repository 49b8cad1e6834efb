/*
 * Keeps one best result per mode and level as three integer preferences, merges each new win into
 * it and renders it as text. Key builds the names for writing, reading and deleting alike, so a
 * change there orphans the results already stored.
 */
#include "kit/screens/LevelResults.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "kit/session/SaveData.h"
#include "platform/io/PreferenceStore.h"

namespace kestra {
namespace {

std::string Key(const char* what, const std::string& mode, int level) {
    return std::string(what) + "_" + mode + "_" + std::to_string(level);
}

}  // namespace

void LevelResults::Record(const std::string& mode, int level, const LevelResult& win) {
    LevelResult best = win;
    // Time and band are merged separately and may come from different wins: a stored 40 s with
    // band 2 and a win of 55 s with band 3 save 40 s and band 3. A negative time means untimed and
    // never replaces a real one.
    if (auto stored = Get(mode, level)) {
        if (stored->seconds >= 0 && (best.seconds < 0 || stored->seconds < best.seconds))
            best.seconds = stored->seconds;
        best.band = std::max(best.band, stored->band);
    }
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. A
    // stored band 3 becomes 2 if the level now has two bands.
    best.band = std::clamp(best.band, 0, std::max(best.bands, 0));
    Prefs::SetInt(Key("Best_Time", mode, level), best.seconds);
    Prefs::SetInt(Key("Best_Band", mode, level), best.band);
    Prefs::SetInt(Key("Bands", mode, level), best.bands);
}

std::optional<LevelResult> LevelResults::Get(const std::string& mode, int level) {
    const std::string band = Key("Best_Band", mode, level);
    // The band key alone marks a level as won.
    if (!Prefs::HasKey(band)) return std::nullopt;
    LevelResult r;
    r.seconds = Prefs::GetInt(Key("Best_Time", mode, level), -1);
    r.band = Prefs::GetInt(band, 0);
    r.bands = Prefs::GetInt(Key("Bands", mode, level), 0);
    return r;
}

void LevelResults::Clear() {
    const std::shared_ptr<SaveData>& save = SaveData::Instance();
    if (!save || !save->modesData) return;
    for (const Modes_Data& mode : *save->modesData)
        for (int level = 1; level <= mode.TotalLevels; ++level)
            for (const char* what : {"Best_Time", "Best_Band", "Bands"})
                Prefs::DeleteKey(Key(what, mode.ModeName, level));
}

std::string LevelResults::Describe(const LevelResult& result) {
    std::string stars;
    for (int i = 0; i < result.bands; ++i) stars += i < result.band ? "\u2605" : "\u2606";
    if (result.seconds < 0) return stars;
    char time[16];
    // 75 seconds gives "01:15".
    std::snprintf(time, sizeof time, "%02d:%02d", result.seconds / 60, result.seconds % 60);
    return stars.empty() ? std::string(time) : std::string(time) + "  " + stars;
}

}  // namespace kestra
