// Where the binary finds its modules: installed beside the content's prefix first, else beside
// the binary (a build folder); a missing module is one line naming every place looked in.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Modules.h"

namespace fs = std::filesystem;
using namespace kestra;
using ::testing::HasSubstr;

namespace {
// Gives each test a scratch tree with an installed layout under usr and a build folder under
// build/app. The tests pass made-up binary paths inside it to the lookup functions, so no binary
// has to exist there. Touch fills in the module files a case needs; a few bytes of text are
// enough, because these tests find such files but never load them. It creates no folders, so SetUp
// must have made the parent first.
class ModulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("kestra-modules-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "usr/bin");
        fs::create_directories(root / "usr/lib/kestra-rail-shooter");
        fs::create_directories(root / "build/app");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string At(const std::string& rel) const { return (root / rel).string(); }
    void Touch(const std::string& rel) const { std::ofstream(root / rel) << "module"; }
    fs::path root;
};
}  // namespace

TEST_F(ModulesTest, TheInstalledModuleComesFirstThenTheOneBesideTheBinary) {
    // Comparing whole vectors pins the order as well as the paths: usr/bin/kestra leads to
    // usr/lib/kestra-rail-shooter first, then to usr/bin.
    EXPECT_EQ(ModuleCandidates(At("usr/bin/kestra"), "libkestra-x.so"),
              (std::vector<std::string>{At("usr/lib/kestra-rail-shooter/libkestra-x.so"),
                                        At("usr/bin/libkestra-x.so")}));
    // Without a path for the binary there is nothing to derive places from, so the list is empty.
    EXPECT_TRUE(ModuleCandidates("", "libkestra-x.so").empty());

    struct Case {
        const char* name;
        std::vector<std::string> present;
        std::string executable, expected;
    };
    const Case cases[] = {
        {"installed",
         {"usr/lib/kestra-rail-shooter/libkestra-x.so"},
         "usr/bin/kestra",
         "usr/lib/kestra-rail-shooter/libkestra-x.so"},
        {"build folder", {"build/app/libkestra-x.so"}, "build/app/kestra", "build/app/libkestra-x.so"},
        {"both: the installed one",
         {"usr/lib/kestra-rail-shooter/libkestra-x.so", "usr/bin/libkestra-x.so"},
         "usr/bin/kestra",
         "usr/lib/kestra-rail-shooter/libkestra-x.so"},
    };
    for (const Case& c : cases) {
        // Wipes and rebuilds the tree, so that only the files this case lists are present and none
        // remain from the case before.
        SetUp();
        for (const auto& p : c.present) Touch(p);
        std::string error;
        auto found = FindModule(At(c.executable), "libkestra-x.so", error);
        ASSERT_TRUE(found) << c.name << ": " << error;
        EXPECT_EQ(*found, At(c.expected)) << c.name;
    }
}

TEST_F(ModulesTest, AMissingModuleNamesEveryPlaceLookedIn) {
    // A folder of the module's name is not a module.
    fs::create_directories(root / "usr/bin/libkestra-x.so");
    // One string serves all three lookups. Their expected texts differ, so a message left over
    // from an earlier call cannot satisfy a later check.
    std::string error;
    EXPECT_FALSE(FindModule(At("usr/bin/kestra"), "libkestra-x.so", error));
    EXPECT_THAT(error, HasSubstr("the module libkestra-x.so is missing (looked for " +
                                 At("usr/lib/kestra-rail-shooter/libkestra-x.so") + ", " +
                                 At("usr/bin/libkestra-x.so") + ")"));
    // An empty path yields no candidates, so the message gives that reason in place of a list of
    // places.
    EXPECT_FALSE(FindModule("", "libkestra-x.so", error));
    EXPECT_THAT(error, HasSubstr("the binary's own path is unknown"));

    // A windowed run without the window module is told that a headless one needs none.
    EXPECT_FALSE(LoadWindowModule(At("usr/bin/kestra"), error));
    EXPECT_THAT(error, HasSubstr("libkestra-window.so is missing"));
    EXPECT_THAT(error, HasSubstr("a headless run (--headless) works without it"));
}
