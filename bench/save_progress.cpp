// Time of one SaveProgress with a realistic record (3 modes, 6 items, 4 unlocked characters),
// with the file forced to the disk and without.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BenchCheck.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "platform/core/Engine.h"

using namespace kestra;

// Arg 1 forces each save to the disk and arg 0 does not, so the difference between the two figures
// is the price of the sync. Engine and record are built before the timed loop.
static void SaveProgress(benchmark::State& state) {
    bool sync = state.range(0) != 0;
    // The process id keeps runs side by side out of each other's files; clearing the directory
    // first drops what an earlier process with the same id left.
    auto dir = std::filesystem::temp_directory_path() / ("kestra-bench-save-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    EngineOptions options;
    options.contentDir = KESTRA_CONTENT_DIR;
    options.dataDir = dir.string();
    Engine engine(options);

    auto record = std::make_shared<SaveData>();
    *record->UnlockedPlayers = {0, 1, 3, 2};
    *record->modesData = {Modes_Data("Default", 8, 5, false), Modes_Data("Endless", 6, 2, false),
                          Modes_Data("Simulator", 6, 1, true)};
    *record->items = {{Items::Coins, 12450}, {Items::Gems, 37}, {Items::Bullet, 12},
                      {Items::Rifle, 2},     {Items::Armor, 4}, {Items::nitro, 1}};
    // SaveProgress is given only the sync flag, so the record has to be installed as the shared
    // instance before the loop.
    SaveData::Instance() = record;

    int amount = 0;
    // The first pass replaces 12450 coins with 1, the next writes 2, so no two saves in a row hold
    // the same data.
    for (auto _ : state) {
        (*record->items)[0].Amount = ++amount;  // a change per save, as in play
        if (!bench::Require(state, Kestra_SaveLoad::SaveProgress(sync), "save failed")) return;
    }
    state.SetLabel(sync ? "with fsync" : "without fsync");
    std::filesystem::remove_all(dir);
}
BENCHMARK(SaveProgress)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The part of a save that does not touch the disk: both serializations and the digest.
static void SaveSerializeAndDigest(benchmark::State& state) {
    SaveData record;
    *record.UnlockedPlayers = {0, 1, 3, 2};
    *record.modesData = {Modes_Data("Default", 8, 5, false), Modes_Data("Endless", 6, 2, false),
                         Modes_Data("Simulator", 6, 1, true)};
    *record.items = {{Items::Coins, 12450}, {Items::Gems, 37}, {Items::Bullet, 12},
                     {Items::Rifle, 2},     {Items::Armor, 4}, {Items::nitro, 1}};
    for (auto _ : state) {
        // The digest is taken over a second record made from the three lists alone, so the hash
        // stored by the previous pass is not passed into it.
        SaveData copy(record.UnlockedPlayers, record.modesData, record.items);
        record.hashOfSaveData = Kestra_SaveLoad::HashGenerator(copy.ToJson());
        benchmark::DoNotOptimize(record.ToJson());
    }
}
BENCHMARK(SaveSerializeAndDigest)->Unit(benchmark::kMicrosecond);

KESTRA_BENCH_MAIN();
