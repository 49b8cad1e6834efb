// The real binary killed with SIGKILL at random moments while it claims rewards and saves:
// after every kill the save file loads with a valid digest, the preference store reads, and
// the progress in the file never goes back past a save that had completed before the kill.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/SaveData.h"
#include "platform/core/Value.h"
#include "platform/io/Files.h"

extern char** environ;

namespace kestra {
namespace {

namespace fs = std::filesystem;

struct SaveState {
    bool valid = false;
    std::string problem;
    long long progress = 0;  // coins and gems together: claims only ever add to them
};

SaveState ReadSave(const std::string& path) {
    SaveState s;
    auto text = Files::ReadText(path);
    if (!text) {
        s.problem = "no save file";
        return s;
    }
    auto v = ParseJson(*text);
    SaveData record;
    if (!v || !record.ReadFrom(*v, &s.problem)) {
        if (s.problem.empty()) s.problem = "not JSON";
        return s;
    }
    SaveData copy(record.UnlockedPlayers, record.modesData, record.items);
    if (Kestra_SaveLoad::HashGenerator(copy.ToJson()) != record.hashOfSaveData) {
        s.problem = "digest does not match";
        return s;
    }
    for (const auto& item : *record.items)
        if (item.item == Items::Coins || item.item == Items::Gems) s.progress += item.Amount;
    s.valid = true;
    return s;
}

// Claims a daily reward again and again: each claim saves the inventory and the preferences.
std::string ClaimingScript() {
    std::string text = "# scene: DailyRewardsDemo\nwait-scene DailyRewardsDemo 0.1\nwait 1.5\n";
    for (int i = 0; i < 400; ++i)
        text += "click \"Skip Day\"\nwait 6.5\nclick Claim\nclick \"Message Popup/Close\"\nwait 0.2\n";
    return text;
}

// A scratch folder holding the claiming script; removed at the end.
struct Workspace {
    fs::path dir;
    std::string script;
    explicit Workspace(const std::string& name)
        : dir(fs::temp_directory_path() / ("kestra-" + name + "-" + std::to_string(::getpid()))),
          script((dir / "claims.kes").string()) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(script) << ClaimingScript();
    }
    ~Workspace() { fs::remove_all(dir); }
};

pid_t Start(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

TEST(KillSafety, ASaveIsNeverCorruptOrOlderThanTheLastCompletedOneAfterSigkill) {
    const Workspace ws("kill");
    const fs::path& work = ws.dir;
    const std::string& script = ws.script;
    const std::string data = (work / "data").string();
    const std::string save = Files::Join(data, "SavedGame.json");
    const std::string prefs = Files::Join(data, "preferences.json");

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMs(50, 600);
    long long lastCompleted = 0;
    int killedWhileSaving = 0;
    // KESTRA_KILLS=200 for a longer run by hand.
    const char* env = std::getenv("KESTRA_KILLS");
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 50;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        pid_t pid = Start({KESTRA_BINARY, "--headless", "--ads", "none", "--data-dir", data, "--script",
                           script, "--seconds", "86400"});
        ASSERT_GT(pid, 0);
        // Poll the file while the game runs: every state read is a save that completed.
        const int delay = delayMs(random);
        for (int waited = 0; waited < delay; waited += 5) {
            usleep(5000);
            SaveState seen = ReadSave(save);
            if (seen.valid && seen.progress > lastCompleted) lastCompleted = seen.progress;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself before the kill";
        std::error_code noFolderYet;
        for (const auto& e : fs::directory_iterator(data, noFolderYet))
            if (e.path().filename().string().rfind("SavedGame.json.tmp", 0) == 0) ++killedWhileSaving;

        SaveState after = ReadSave(save);
        if (!Files::Exists(save) && lastCompleted == 0) continue;  // killed before the first save
        ASSERT_TRUE(after.valid) << after.problem;
        EXPECT_GE(after.progress, lastCompleted);
        lastCompleted = after.progress;
        if (Files::Exists(prefs)) {
            auto p = ParseJson(Files::ReadText(prefs).value_or(""));
            ASSERT_TRUE(p && p->IsObject()) << "preferences.json is not readable";
        }
        for (const char* kept : {".corrupt", ".modified"}) {
            EXPECT_FALSE(Files::Exists(save + kept));
            EXPECT_FALSE(Files::Exists(prefs + kept));
        }
    }
    // The runs did make progress between the kills.
    EXPECT_GT(lastCompleted, 510);  // 500 coins and 10 gems to start with
    std::printf("[          ] %d of %d kills left a temporary file behind\n", killedWhileSaving, kills);
}

TEST(KillSafety, TwoInstancesSharingADataFolderLeaveNoBadFile) {
    const Workspace ws("pairs");
    const fs::path& work = ws.dir;
    const std::string& script = ws.script;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> delayMs(200, 700);
    for (int pair = 0; pair < 10; ++pair) {
        SCOPED_TRACE("pair " + std::to_string(pair + 1));
        const std::string data = (work / ("data" + std::to_string(pair))).string();
        std::vector<pid_t> pids;
        for (int i = 0; i < 2; ++i)
            pids.push_back(Start({KESTRA_BINARY, "--headless", "--ads", "none", "--data-dir", data,
                                  "--script", script, "--seconds", "86400"}));
        usleep(static_cast<useconds_t>(delayMs(random)) * 1000);
        for (pid_t pid : pids) {
            ASSERT_GT(pid, 0);
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        const std::string save = Files::Join(data, "SavedGame.json");
        if (!Files::Exists(save)) continue;  // both killed before the first save
        SaveState after = ReadSave(save);
        EXPECT_TRUE(after.valid) << after.problem;
        const std::string prefs = Files::Join(data, "preferences.json");
        if (Files::Exists(prefs)) {
            auto p = ParseJson(Files::ReadText(prefs).value_or(""));
            EXPECT_TRUE(p && p->IsObject()) << "preferences.json is not readable";
        }
    }
}

}  // namespace
}  // namespace kestra
