// The real binary on a data folder another instance holds: refused with a clear message before
// it reads or writes anything there; and a killed instance never keeps the next one out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/Files.h"
#include "platform/io/InstanceLock.h"

// Each test builds a scratch Workspace, launches the game with Start, collects its exit code with
// Wait and reads its standard error from ws.err. In the first test the test process itself holds
// the lock, so the launched game is the second instance. In the other the game holds it and the
// test only probes from outside. Both end with a short run on the freed folder that must exit with
// 0.
extern char** environ;

namespace kestra {
namespace {

namespace fs = std::filesystem;

// The process id keeps test processes running side by side apart. Tests within one process share
// the path, so the constructor clears it first. data and err are built from dir, so dir must stay
// declared above them.
struct Workspace {
    fs::path dir = fs::temp_directory_path() / ("kestra-lock-" + std::to_string(::getpid()));
    std::string data = (dir / "data").string();
    std::string err = (dir / "stderr.txt").string();
    Workspace() {
        fs::remove_all(dir);
        fs::create_directories(data);
    }
    ~Workspace() { fs::remove_all(dir); }
};

// posix_spawn takes a null-terminated array of char*, whose pointers borrow from args and stay
// valid until the call returns. A failed spawn gives -1, which the callers' ASSERT_GT(pid, 0)
// catches.
pid_t Start(const std::vector<std::string>& args, const std::string& errFile) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC makes ws.err hold the latest run's output only, although a test passes the same file
    // twice.
    posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    return rc == 0 ? pid : -1;
}

int Wait(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Death by a signal maps above the ordinary codes: SIGKILL is 9, so a killed game gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(InstanceLock, ASecondInstanceOnOneFolderIsRefused) {
    Workspace ws;
    InstanceLock held;
    std::string error;
    ASSERT_TRUE(held.Acquire(ws.data, &error)) << error;
    pid_t pid = Start(
        {KESTRA_BINARY, "--headless", "--scene", "MainMenu", "--frames", "5", "--data-dir", ws.data}, ws.err);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid), 1);
    const std::string said = Files::ReadText(ws.err).value_or("");
    EXPECT_NE(said.find("another instance of the game is using the data folder " + ws.data),
              std::string::npos)
        << said;
    EXPECT_FALSE(Files::Exists(Files::Join(ws.data, "SavedGame.json"))) << "nothing was saved";
    EXPECT_FALSE(Files::Exists(Files::Join(ws.data, "kestra.log"))) << "nothing was logged there";
    held.Release();
    pid = Start({KESTRA_BINARY, "--headless", "--scene", "MainMenu", "--frames", "5", "--data-dir", ws.data},
                ws.err);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid), 0) << Files::ReadText(ws.err).value_or("");
}

TEST(InstanceLock, AKilledInstanceDoesNotKeepTheNextOneOut) {
    Workspace ws;
    // Game time runs far faster than real time headless: this many seconds last a while.
    pid_t pid = Start(
        {KESTRA_BINARY, "--headless", "--scene", "MainMenu", "--seconds", "50000", "--data-dir", ws.data},
        ws.err);
    ASSERT_GT(pid, 0);
    // Wait until the game holds its folder.
    InstanceLock probe;
    std::string error;
    bool heldByGame = false;
    for (int i = 0; i < 1000 && !heldByGame; ++i) {
        if (probe.Acquire(ws.data, &error)) {
            // Give the lock straight back, since the game cannot take its folder while the probe
            // has it.
            probe.Release();
            usleep(10000);
        } else {
            heldByGame = true;
        }
    }
    ::kill(pid, SIGKILL);
    // The child is reaped before the assertion that may leave the test. 137 also shows that the
    // game was still running when the signal came.
    EXPECT_EQ(Wait(pid), 128 + SIGKILL);
    ASSERT_TRUE(heldByGame) << "the game never took its folder";
    EXPECT_TRUE(probe.Acquire(ws.data, &error)) << error;
    probe.Release();
    pid = Start({KESTRA_BINARY, "--headless", "--scene", "MainMenu", "--frames", "5", "--data-dir", ws.data},
                ws.err);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(Wait(pid), 0) << Files::ReadText(ws.err).value_or("");
}

}  // namespace
}  // namespace kestra
