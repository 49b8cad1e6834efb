// Where the binary looks for its content: --content alone when given, else the installed folder
// beside the binary, else the source tree's; and one line naming every place when none serves.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/ContentLocation.h"

namespace fs = std::filesystem;
using namespace kestra;
using ::testing::HasSubstr;

namespace {

// Gives each test its own small folder tree under the system's temporary directory and removes it
// afterwards. At turns a path relative to that tree into a full one.
class ContentLocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time apart. Clearing the folder
        // first removes what an interrupted run with the same id may have left, and does nothing
        // when there is none.
        root = fs::temp_directory_path() / ("kestra-content-location-" + std::to_string(::getpid()));
        fs::remove_all(root);
        // An installed tree, one whose content is missing, a source tree and a stray file.
        fs::create_directories(root / "usr/bin");
        // Installed content lies at ../share/kestra-rail-shooter/content seen from the binary's
        // folder. The bare tree has only bin, so the same lookup finds nothing there.
        fs::create_directories(root / "usr/share/kestra-rail-shooter/content");
        fs::create_directories(root / "bare/bin");
        fs::create_directories(root / "src/content");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test looks at it.
        std::ofstream(root / "file.txt") << "not a folder";
    }
    void TearDown() override { fs::remove_all(root); }
    std::string At(const std::string& rel) const { return (root / rel).string(); }
    fs::path root;
};

// In the first two rows a later candidate is usable as well, so only the order decides the result.
// No file named kestra is created in either bin folder: the lookup has to work from the path
// alone.
TEST_F(ContentLocationTest, TakesTheFirstUsableFolderInOrder) {
    struct Case {
        const char* name;
        std::string requested, executable, buildTree;
        std::string expected;
    };
    const Case cases[] = {
        {"--content wins over an installed folder", At("src/content"), At("usr/bin/kestra"),
         At("src/content"), At("src/content")},
        {"the installed folder wins over the source tree", "", At("usr/bin/kestra"), At("src/content"),
         At("usr/share/kestra-rail-shooter/content")},
        {"the source tree when nothing is installed", "", At("bare/bin/kestra"), At("src/content"),
         At("src/content")},
        {"the source tree when the binary's path is unknown", "", "", At("src/content"), At("src/content")},
    };
    for (const Case& c : cases) {
        std::string error;
        auto dir = LocateContent({c.requested, c.executable, c.buildTree}, error);
        // Stops the test here on failure, because the next line reads through dir.
        ASSERT_TRUE(dir) << c.name << ": " << error;
        EXPECT_EQ(*dir, c.expected) << c.name;
    }
}

TEST_F(ContentLocationTest, NoUsableFolderIsOneLineNamingWhereItLooked) {
    struct Case {
        const char* name;
        std::string requested, executable, buildTree;
        // Every text listed must appear in the one message, so a row can ask for several places at
        // once.
        std::vector<std::string> message;
    };
    const Case cases[] = {
        // A folder named on the command line is the only place looked in, even with others at hand.
        {"--content missing",
         At("nowhere"),
         At("usr/bin/kestra"),
         At("src/content"),
         {At("nowhere") + " (from --content) does not exist"}},
        {"--content is a file",
         At("file.txt"),
         "",
         "",
         {At("file.txt") + " (from --content) is not a folder"}},
        {"nothing installed, no source tree",
         "",
         At("bare/bin/kestra"),
         At("gone/content"),
         {At("bare/share/kestra-rail-shooter/content") + " does not exist",
          At("gone/content") + " does not exist", "--content DIR"}},
        {"no binary path, no source tree", "", "", "", {"the binary's own path is unknown"}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(LocateContent({c.requested, c.executable, c.buildTree}, error)) << c.name;
        for (const std::string& part : c.message) EXPECT_THAT(error, HasSubstr(part)) << c.name;
        // Finding no line break is what proves the message is a single line.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
}

TEST(ExecutablePathTest, IsThisTestBinary) {
    std::string exe = ExecutablePath();
    // An empty path would make the checks below pointless, so the test ends here.
    ASSERT_FALSE(exe.empty());
    EXPECT_TRUE(fs::path(exe).is_absolute());
    // Compares the files themselves and not the spelling of their paths, so a path through a
    // symbolic link passes too. /proc/self/exe ties this test to Linux.
    EXPECT_TRUE(fs::equivalent(exe, "/proc/self/exe"));
}

}  // namespace
