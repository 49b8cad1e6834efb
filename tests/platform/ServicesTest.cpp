// Preference store, files, clock, JSON values and SHA-256.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

#include "TestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Value.h"
#include "platform/io/Clock.h"
#include "platform/io/Files.h"
#include "platform/io/InstanceLock.h"
#include "platform/io/PreferenceStore.h"
#include "platform/io/Sha256.h"
#include "platform/services/Application.h"

using namespace kestra;
using namespace kestra::test;

// The inner block ends the first store before the second opens the same path, so what the second
// one reports came through the file. Sound is stored as 0 and read with a default of 1, so a lost
// value would show.
TEST(PreferenceStoreTest, RoundTripThroughTheFile) {
    TempDir dir;
    std::string path = dir.File("prefs.json");
    {
        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("Sound"));
        EXPECT_EQ(store.GetInt("Sound", 1), 1);
        store.SetInt("Sound", 0);
        store.SetString("Reward_Claim_DateTime", "2026-12-23 21:00:00");
        store.SetInt("privacy", 1);
    }
    PreferenceStore again(path);
    EXPECT_TRUE(again.HasKey("Sound"));
    EXPECT_EQ(again.GetInt("Sound", 1), 0);
    EXPECT_EQ(again.GetString("Reward_Claim_DateTime"), "2026-12-23 21:00:00");
    EXPECT_EQ(again.GetString("Sound", "text default"), "text default") << "an int is not a text";
    // The mismatch is checked the other way round as well: the key holds a text that starts with
    // 2026, yet the caller's 7 comes back, not a number picked out of the text.
    EXPECT_EQ(again.GetInt("Reward_Claim_DateTime", 7), 7);
    EXPECT_TRUE(again.HoldsInt("Sound"));
    EXPECT_FALSE(again.HoldsInt("Reward_Claim_DateTime"));
    EXPECT_FALSE(again.HoldsInt("missing"));
    EXPECT_FALSE(std::filesystem::exists(Files::TempPathFor(path)));
    // The store is still alive when a third one reads the path on the next line, so a deletion has
    // to reach the file without waiting for the destructor.
    again.DeleteKey("privacy");
    EXPECT_FALSE(PreferenceStore(path).HasKey("privacy"));
}

// Depth 3 gives "[[[]]]". The brackets balance at any depth, so a parser can refuse the text for
// its nesting alone.
std::string NestedArrays(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// One unusable value condemns the whole file: each text must give no Sound key, exactly one
// warning and a byte-for-byte copy beside the original. The store must still work afterwards.
TEST(PreferenceStoreTest, CorruptFileGivesDefaultsAWarningAndIsKeptAside) {
    // The text with a NUL is built with its length, 12, because a plain C string would end at the
    // NUL and lose the closing brace. The last text exceeds kMaxDataFileBytes by the 13 bytes of
    // JSON around its x's.
    const std::string cases[] = {
        "{ not json",
        "[1, 2]",
        R"({"Sound": [1]})",
        "",
        R"({"Sound": 1e400})",
        R"({"Sound": NaN})",
        std::string("{\"Sound\": \0}", 12),
        R"({"Sound": 99999999999})",  // beyond an int: was cut to a different number
        R"({"Sound": 1.5})",
        // these overflowed the stack on every start
        R"({"Sound": )" + NestedArrays(50000) + "}",
        NestedArrays(300),
        // a runaway file is refused instead of stalling the start
        R"({"Sound": ")" + std::string(kMaxDataFileBytes, 'x') + R"("})",
    };
    for (const std::string& text : cases) {
        // A new folder for each text keeps the copy's name at plain ".corrupt"; in a shared folder
        // the later copies would be numbered.
        TempDir dir;
        std::string path = dir.File("prefs.json");
        dir.Write("prefs.json", text);
        // The capture comes before the store, so a warning raised while the store loads is
        // counted.
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("Sound")) << text.substr(0, 40);
        EXPECT_EQ(log.CountLevel(LogLevel::Warning), 1) << text.substr(0, 40);
        EXPECT_EQ(Files::ReadText(path + ".corrupt").value_or(""), text);
        // Saving after a failed load must put a good file at the path, which a second store then
        // reads back.
        store.SetInt("Sound", 1);
        EXPECT_EQ(PreferenceStore(path).GetInt("Sound"), 1);
    }
}

// Three starts each meet a different bad file at the same path. The first copy has no number and
// the next ones count from 2, so the oldest evidence survives later failures.
TEST(PreferenceStoreTest, KeptCopiesAreNumberedAndNeverReplaced) {
    TempDir dir;
    std::string path = dir.File("prefs.json");
    for (const char* text : {"first", "second", "third"}) {
        dir.Write("prefs.json", text);
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_FALSE(store.HasKey("Sound"));
    }
    EXPECT_EQ(Files::ReadText(path + ".corrupt").value_or(""), "first");
    EXPECT_EQ(Files::ReadText(path + ".corrupt.2").value_or(""), "second");
    EXPECT_EQ(Files::ReadText(path + ".corrupt.3").value_or(""), "third");
}

TEST(PreferenceStoreTest, AFolderInTheFilesPlaceOrALeftOverTemporaryFileDoesNotStopTheStart) {
    TempDir dir;
    std::string path = dir.File("prefs.json");
    // A folder sits where the file belongs. It has to be moved aside whole, as the check on
    // ".corrupt" shows, or the SetInt below could not put a file at the path.
    std::filesystem::create_directories(path);
    {
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_TRUE(log.Contains("is not a regular file"));
        store.SetInt("Sound", 0);
    }
    EXPECT_TRUE(std::filesystem::is_directory(path + ".corrupt"));
    // Linux process ids stay below 4194304, so this suffix can't belong to a running process. The
    // text is cut off mid-key, as an interrupted write would leave it.
    dir.Write("prefs.json.tmp.4194305", "{\"Sou");  // beyond any process id: a process that is gone
    // Opening the store must read the finished file, where Sound is 0, and clear the leftover
    // without taking anything from it.
    PreferenceStore again(path);
    EXPECT_EQ(again.GetInt("Sound", 1), 0);
    EXPECT_FALSE(Files::Exists(path + ".tmp.4194305"));
}

TEST(FilesTest, LimitedReadRefusesWhatIsNotASmallRegularFile) {
    TempDir dir;
    dir.Write("small", "abc");
    // One byte over the limit of 100 used below, so the refusal is tested right at the boundary.
    dir.Write("big", std::string(101, 'x'));
    std::filesystem::create_directories(dir.File("folder"));
    struct Case {
        std::string path;
        const char* why;  // empty: read
    };
    const Case cases[] = {
        {dir.File("small"), ""},
        {dir.File("big"), "is 101 bytes, more than the limit of 100"},
        {dir.File("folder"), "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.File("missing"), "cannot be read"},
    };
    for (const auto& c : cases) {
        std::string why;
        // /dev/zero never reaches an end, so it has to be refused for what it is; reading until
        // the end of the file would not return.
        auto text = Files::ReadTextLimited(c.path, 100, &why);
        if (!*c.why) {
            EXPECT_EQ(text.value_or("<none>"), "abc");
            continue;
        }
        EXPECT_FALSE(text) << c.path;
        EXPECT_THAT(why, ::testing::HasSubstr(c.why)) << c.path;
    }
}

TEST(FilesTest, EachProcessWritesItsOwnTemporaryFileAndOnlyTheDeadOnesAreRemoved) {
    TempDir dir;
    std::string path = dir.File("SavedGame.json");
    EXPECT_NE(Files::TempPathFor(path), path + ".tmp");
    EXPECT_EQ(Files::TempPathFor(path).rfind(path + ".tmp.", 0), 0u);
    struct Case {
        std::string name;
        bool removed;
    };
    // Process 1 always runs on Linux, so its file must stay. After ".tmp" just nothing or a dot
    // and digits alone counts: "tmpx" and "12ab" are left, and so is a file with another base
    // name.
    const Case cases[] = {
        {"SavedGame.json.tmp", true},                                 // written by an older build
        {"SavedGame.json.tmp.4194305", true},                         // its process is gone
        {"SavedGame.json.tmp.1", false},                              // a running process may rename it
        {"SavedGame.json.tmp." + std::to_string(::getpid()), false},  // this one's own
        {"SavedGame.json.tmpx", false},
        {"SavedGame.json.tmp.12ab", false},
        {"Other.json.tmp", false},
    };
    for (const auto& c : cases) dir.Write(c.name, "x");
    EXPECT_TRUE(Files::RemoveLeftoverTemp(path));
    for (const auto& c : cases) EXPECT_EQ(Files::Exists(dir.File(c.name)), !c.removed) << c.name;
    // The files of the two living processes are still there, so false means that nothing was
    // removed, not that nothing matched.
    EXPECT_FALSE(Files::RemoveLeftoverTemp(path));
}

// A rename onto the link's own path would turn the link into a plain file and leave the target
// old. The write must therefore resolve the link first.
TEST(FilesTest, AtomicWriteThroughALinkReplacesItsTarget) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("real"));
    dir.Write("real/file", "old");
    std::filesystem::create_symlink(dir.File("real/file"), dir.File("link"));
    ASSERT_TRUE(Files::WriteTextAtomic(dir.File("link"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
    EXPECT_EQ(Files::ReadText(dir.File("real/file")).value_or(""), "new");
    // Both names are checked because a temporary file could have been made beside the link or
    // beside its target.
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(dir.File("link"))));
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(dir.File("real/file"))));
}

TEST(FilesTest, AtomicWriteReplacesWholeOrKeepsThePrevious) {
    TempDir dir;
    std::string path = dir.File("SavedGame.json");
    ASSERT_TRUE(Files::WriteTextAtomic(path, "first"));
    EXPECT_EQ(Files::ReadText(path).value(), "first");
    // The switch is static and affects later writes too, so it is turned off again right after the
    // one write that should fail.
    Files::SimulateWriteFailure(true);
    std::string error;
    EXPECT_FALSE(Files::WriteTextAtomic(path, "second, longer text", &error));
    Files::SimulateWriteFailure(false);
    EXPECT_THAT(error, ::testing::HasSubstr("No space left"));
    // The failed write must leave all of "first", neither an empty file nor the start of the
    // longer text.
    EXPECT_EQ(Files::ReadText(path).value(), "first");
    EXPECT_FALSE(Files::Exists(Files::TempPathFor(path)));
    // Missing parent folders are not created; the write fails instead.
    EXPECT_FALSE(Files::WriteTextAtomic(dir.File("missing/dir/file"), "x", &error));
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Delete(path)) << "deleting what is not there is harmless";
}

TEST(FilesTest, DataFolderFollowsXdg) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The text is copied because setenv may invalidate the pointer getenv returned. The old
    // pointer is used afterwards only to tell unset from empty.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Files::DefaultDataDir("kestra-rail-shooter"), "/tmp/xdg-test/kestra-rail-shooter");
    // An empty XDG_DATA_HOME counts as unset, so the path falls back to the home folder. Only its
    // end is compared, as the home differs between machines.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_THAT(Files::DefaultDataDir("kestra-rail-shooter"),
                ::testing::EndsWith("/.local/share/kestra-rail-shooter"));
    // Without a home there is no user folder: never the current one.
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    EXPECT_EQ(Files::DefaultDataDir("kestra-rail-shooter"), "");
    setenv("HOME", "", 1);
    EXPECT_EQ(Files::DefaultDataDir("kestra-rail-shooter"), "");
    // A variable that was unset is unset again, not set to "", because later tests in this process
    // share the environment.
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// One holder per folder at a time, also within one process; letting go lets the next in.
TEST(InstanceLockTest, OneHolderPerFolder) {
    test::TempDir dir;
    InstanceLock first, second, elsewhere;
    std::string error;
    ASSERT_TRUE(first.Acquire(dir.path(), &error)) << error;
    // A classic fcntl record lock belongs to the whole process and would let this second holder
    // in, so the lock has to tell holders apart within one process.
    EXPECT_FALSE(second.Acquire(dir.path(), &error));
    EXPECT_EQ(error, "another instance of the game is using the data folder " + dir.path() + " (it holds " +
                         dir.File("kestra.lock") + ")");
    std::filesystem::create_directories(dir.File("other"));
    EXPECT_TRUE(elsewhere.Acquire(dir.File("other"), &error)) << error;
    first.Release();
    EXPECT_TRUE(second.Acquire(dir.path(), &error)) << error;
    // The folder is not created for the lock; a missing one fails when the lock file is opened.
    EXPECT_FALSE(first.Acquire(dir.File("missing"), &error));
    EXPECT_THAT(error, ::testing::HasSubstr("cannot open the lock file"));
}

// The log file rotates at its bound, keeping one previous file; a log path that is a folder is
// an error saying so, and lines still reach the sinks.
TEST(LogFileTest, RotatesAtItsBoundAndSaysWhenItCannotBeWritten) {
    test::TempDir dir;
    const std::string path = dir.File("kestra.log");
    ASSERT_TRUE(Log::SetFile(path, 100));
    Log::SetStderr(false);
    // Ten lines of 14 bytes and twenty of 15 make 440 bytes, so a bound of 100 forces several
    // rotations. Each replaces the previous ".1", which is why no ".2" may appear.
    for (int i = 0; i < 30; ++i) Log::Info("line " + std::to_string(i));  // "[info] line N\n": 14 or 15 bytes
    EXPECT_LE(std::filesystem::file_size(path), 100u);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), 100u);
    EXPECT_FALSE(Files::Exists(path + ".2"));
    EXPECT_NE(Files::ReadText(path).value_or("").find("line 29"), std::string::npos);
    // A file already past the bound is rotated when it is opened.
    Log::SetFile("");
    Files::WriteText(path, std::string(300, 'x'));
    ASSERT_TRUE(Log::SetFile(path, 100));
    // The oversized file moves to ".1" whole, since rotation doesn't trim, and the new log starts
    // empty.
    EXPECT_EQ(std::filesystem::file_size(path + ".1"), 300u);
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::string error;
    EXPECT_FALSE(Log::SetFile(dir.path(), 100, &error));
    EXPECT_EQ(error, "it is a folder");
    LogCapture capture;
    // The count runs on for the whole process, so the check compares it with the value just
    // before.
    const int errors = Log::ErrorCount();
    Log::Error("still heard");
    EXPECT_TRUE(capture.Contains("still heard"));
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    // The log's file and its stderr setting are shared by the process and must be put back for the
    // tests that follow.
    Log::SetFile("");
    Log::SetStderr(true);
}

// Dots matter only when they are the whole name, so "a..b" and ".kestra" pass. A backslash is
// refused too, although Linux allows it in a file name.
TEST(FilesTest, APlainNameIsOneFolderThatStaysWhereItIsJoined) {
    for (const char* good : {"kestra", "kestra-rail-shooter", ".kestra", "a..b"})
        EXPECT_TRUE(Files::IsPlainName(good)) << good;
    for (const char* bad : {"", ".", "..", "/abs", "../..", "a/b", "a\\b", "kestra/"})
        EXPECT_FALSE(Files::IsPlainName(bad)) << bad;
}

TEST(FilesTest, ADataFolderNameThatClimbsOutIsNotUsed) {
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    TempDir content;
    // Joined unchecked, "/tmp/xdg-test/../.." would resolve to "/". The engine must use its own
    // default name under the same base folder instead.
    content.Write("settings.json", R"({ "dataFolderName": "../.." })");
    EngineOptions options;
    options.contentDir = content.path();
    options.headless = true;
    LogCapture log;
    {
        Engine engine(options);
        EXPECT_EQ(engine.dataDir(), "/tmp/xdg-test/kestra");
    }
    EXPECT_TRUE(log.Contains("dataFolderName '../..' is not a plain folder name; using 'kestra'"));
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(ClockTest, TextRoundTripExactToTheSecond) {
    DateTime t{2026, 12, 23, 21, 5, 9};
    EXPECT_EQ(t.ToText(), "2026-12-23 21:05:09");
    EXPECT_EQ(DateTime::Parse(t.ToText()), t);
    // "2026-02-30" has the right form but names a day that doesn't exist, so checking digits and
    // ranges field by field is not enough. Trailing text and a missing time are refused as well.
    for (const char* bad : {"", "yesterday", "2026-13-01 00:00:00", "2026-02-30 10:00:00",
                            "2026-12-23 21:05:09x", "2026-12-23"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << bad;
}

// The result runs from the first time to the second: 21:00 to 17:00 next day is 20 hours, and
// 21:00 back to 20:00 is -1.
TEST(ClockTest, HoursBetweenIsFractionalAndSigned) {
    DateTime claim{2026, 12, 23, 21, 0, 0};
    EXPECT_DOUBLE_EQ(HoursBetween(claim, {2026, 12, 24, 17, 0, 0}), 20.0);
    EXPECT_DOUBLE_EQ(HoursBetween(claim, {2026, 12, 23, 21, 30, 0}), 0.5);
    EXPECT_DOUBLE_EQ(HoursBetween(claim, {2026, 12, 23, 20, 0, 0}), -1.0);
    TestClock clock(claim);
    clock.AdvanceHours(26);
    EXPECT_EQ(clock.Now(), (DateTime{2026, 12, 24, 23, 0, 0}));
    // Going back 366 days from 2026-12-24 gives 2025-12-23, so the clock must carry a negative
    // step across a year's end.
    clock.AdvanceSeconds(-86400 * 366);
    EXPECT_EQ(clock.Now().year, 2025);
}

TEST(ValueTest, OrderedJsonRoundTripIsDeterministic) {
    // "b" stands before "a" on purpose: an object type that sorts its keys would fail the
    // comparison with the original text.
    std::string text = R"({"b":1,"a":[true,null,2.5,"x"],"c":{"z":1,"y":2}})";
    auto v = ParseJson(text);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->AsObject()[0].first, "b") << "members keep the order of the text";
    EXPECT_EQ(DumpJson(*v, -1), text);
    // Indented output differs from the source text, so it is compared with itself after another
    // parse and dump.
    EXPECT_EQ(DumpJson(*v, 2), DumpJson(*ParseJson(DumpJson(*v, 2)), 2));
    EXPECT_TRUE(v->Find("a")->AsArray()[2].IsNumber());
    EXPECT_FALSE(v->Find("a")->AsArray()[2].IsInt());
    EXPECT_TRUE(v->Find("b")->IsInt());
    JsonError err;
    EXPECT_FALSE(ParseJson("{\"a\":", &err));
    EXPECT_FALSE(err.message.empty());
    // Invalid UTF-8 is replaced, never thrown.
    EXPECT_NO_THROW(DumpJson(Value(std::string("\xff\xfe"))));
}

TEST(ValueTest, NestingIsBoundedWhileParsing) {
    struct Case {
        std::string text;
        bool parses;
    };
    // Depth 2 gives {"a":{"a":0}}. The innermost 0 is a plain value and adds no level, so objects
    // and arrays meet the limit at the same depth.
    auto objects = [](int depth) {
        std::string t;
        for (int i = 0; i < depth; ++i) t += R"({"a":)";
        return t + "0" + std::string(static_cast<size_t>(depth), '}');
    };
    const Case cases[] = {
        {NestedArrays(kMaxJsonDepth), true}, {NestedArrays(kMaxJsonDepth + 1), false},
        {objects(kMaxJsonDepth), true},      {objects(kMaxJsonDepth + 1), false},
        {NestedArrays(10000), false},  // crashed under AddressSanitizer
        {NestedArrays(50000), false},  // overflowed the stack
        {"[" + NestedArrays(50000), false},
    };
    for (const auto& c : cases) {
        JsonError err;
        auto v = ParseJson(c.text, &err);
        EXPECT_EQ(v.has_value(), c.parses) << c.text.size();
        if (!c.parses) {
            EXPECT_FALSE(err.message.empty());
        }
    }
    JsonError err;
    ParseJson(NestedArrays(50000), &err);
    // The limit is written out here, while the cases above follow kMaxJsonDepth.
    EXPECT_THAT(err.message, ::testing::HasSubstr("nested more than 256 levels"));
}

TEST(ValueTest, NumbersBeyondTheIntegerRangeNeitherWrapNorOverflow) {
    // The first number is 2^64 - 1, which would become -1 if forced into an int64. The next two
    // are the exact ends of the int64 range and must survive unchanged.
    auto v = ParseJson("[18446744073709551615, 9223372036854775807, -9223372036854775808, 1e300, -1e300]");
    ASSERT_TRUE(v);
    const auto& a = v->AsArray();
    EXPECT_FALSE(a[0].IsInt()) << "beyond int64 stays a number, not -1";
    EXPECT_GT(a[0].AsNumber(), 1e19);
    EXPECT_EQ(a[1].AsInt(), INT64_MAX);
    EXPECT_EQ(a[2].AsInt(), INT64_MIN);
    // AsInt clamps to the nearest end of the range. Casting a double this large straight to an
    // integer is undefined behaviour in C++.
    EXPECT_EQ(a[3].AsInt(), INT64_MAX);
    EXPECT_EQ(a[4].AsInt(), INT64_MIN);
    // NaN compares false with both ends of the range, so clamping alone would not catch it; it has
    // its own result, 0.
    EXPECT_EQ(Value(std::nan("")).AsInt(), 0);
}

TEST(ApplicationTest, OpenersRunOnlyWhenTurnedOnAndAreAllCollected) {
    TempDir dir;
    // A fake xdg-open appends its first argument to a file. With its folder first in PATH, it is
    // found before a real one and no browser opens.
    dir.Write("bin/xdg-open", "#!/bin/sh\necho \"$1\" >> " + dir.File("opened") + "\n");
    // A file written through a stream has no execute permission, and without it the script could
    // not be started.
    std::filesystem::permissions(dir.File("bin/xdg-open"), std::filesystem::perms::owner_all);
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.File("bin") + ":" + oldPath).c_str(), 1);

    // Tests and headless runs: recorded and logged, nothing started.
    EXPECT_FALSE(Application::openerEnabled());
    LogCapture log;
    // OpenURL reports success even when openers are off; the log line is the only trace.
    EXPECT_TRUE(Application::OpenURL("https://example.org/quiet"));
    EXPECT_TRUE(log.Contains("Open URL: https://example.org/quiet"));
    EXPECT_EQ(Application::runningChildren(), 0u);

    // A player's window: started, and every child collected (none stays a zombie).
    Application::SetOpenerEnabled(true);
    EXPECT_TRUE(Application::OpenURL("https://example.org/one"));
    EXPECT_TRUE(Application::OpenURL("https://example.org/two"));
    // The children must have finished before the file is read and PATH is restored. They run side
    // by side, so the checks below don't rely on the order of their lines.
    Application::ReapChildren(10);
    Application::SetOpenerEnabled(false);
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(Application::runningChildren(), 0u);
    std::string opened = Files::ReadText(dir.File("opened")).value_or("");
    EXPECT_THAT(opened, ::testing::HasSubstr("https://example.org/one\n"));
    EXPECT_THAT(opened, ::testing::HasSubstr("https://example.org/two\n"));
    EXPECT_THAT(opened, ::testing::Not(::testing::HasSubstr("quiet")));
}

// "abc" and the empty text each fit in one 64-byte block. The 56-byte text needs two, since
// padding adds at least 9 bytes, and a million bytes is exactly 15625 blocks, so its padding gets
// a block of its own.
TEST(Sha256Test, KnownAnswers) {
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // Two blocks, a million bytes, and bytes past a NUL (saves are hashed as given, not as C text).
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // The length of 3 is given because a view made from the bare literal would stop at the NUL and
    // hash only "a".
    EXPECT_EQ(Sha256Hex(std::string_view("a\0b", 3)),
              "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138");
}
