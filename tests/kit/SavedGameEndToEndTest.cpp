// The kestra binary itself, run twice on one data folder: the start scene writes the save file,
// and a hand-raised coin amount is caught on the next start.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Value.h"
#include "platform/io/Files.h"
#include "platform/io/Sha256.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// The game binary of this build (tests/tests_kit beside app/kestra).
fs::path KestraBinary() {
    // The link names the running test program, for instance build/tests/tests_kit; going up twice
    // gives build, and from there build/app/kestra.
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kestra";
}

// Gives the game's exit code, 127 if it could not be started, or -1 if a signal ended it. The
// pointers lead into args, which therefore has to stay unchanged until execv has run.
int RunGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        dup2(null, 1);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output that the child copied from the test
        // process.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SavedGameEndToEnd, StartSceneWritesAVerifiableFileAndCatchesAModification) {
    fs::path kestra = KestraBinary();
    if (!fs::exists(kestra)) GTEST_SKIP() << "no game binary at " << kestra;
    fs::path dir =
        fs::temp_directory_path() / ("kestra-kit-tests-" + std::to_string(::getpid())) / "end-to-end";
    // A save left in this folder would turn the first run into a later one.
    fs::remove_all(dir);
    std::vector<std::string> args = {kestra.string(), "--headless", "--seconds", "2",
                                     "--data-dir",    dir.string(), "--content", KESTRA_CONTENT_DIR};
    ASSERT_EQ(RunGame(args), 0);

    std::string save = (dir / "SavedGame.json").string();
    std::string text = Files::ReadText(save).value_or("");
    auto v = ParseJson(text);
    ASSERT_TRUE(v) << text;
    const Value& modes = *v->Find("modesData");
    ASSERT_EQ(modes.Size(), 3u);
    const char* names[] = {"Default", "Endless", "Simulator"};
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(modes.AsArray()[i].Find("ModeName")->AsString(), names[i]);
    EXPECT_EQ(v->Find("items")->Size(), 6u);
    std::string digest = v->Find("hashOfSaveData")->AsString();
    // The digest covers the file's text with the digest itself blanked to "", so the same blanking
    // has to come before hashing. The 2 takes in both quotes.
    std::string blanked = text;
    blanked.replace(blanked.find("\"" + digest + "\""), digest.size() + 2, "\"\"");
    EXPECT_EQ(Sha256Hex(blanked), digest);

    std::string raised = text;
    // The 13 is the length of "Amount": 500 with its quotes and space. The digest is left as it
    // was and no longer fits the text.
    raised.replace(raised.find("\"Amount\": 500"), 13, "\"Amount\": 777");
    ASSERT_TRUE(Files::WriteText(save, raised));
    // With the old log gone, the message looked for below can come from the second run alone.
    fs::remove(dir / "kestra.log");
    ASSERT_EQ(RunGame(args), 0);
    std::string log = Files::ReadText((dir / "kestra.log").string()).value_or("");
    EXPECT_NE(log.find("Save file modification detected, Resetting your progress !"), std::string::npos)
        << log;
    // The reset writes the very bytes of a first start.
    EXPECT_EQ(Files::ReadText(save).value_or(""), text);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestra
