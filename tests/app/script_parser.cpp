// The scenario-script reader: splitting lines (quotes, comments) and the checks made before a
// script runs, each reported with its file and line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/script/ScriptCommand.h"
#include "app/script/ScriptParser.h"

namespace kestra {
namespace {

// One input line and the exact words it must split into. An empty list means that the line holds
// no command.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(ScriptParser, SplitsLinesIntoArguments) {
    const SplitCase cases[] = {
        {"click Play", {"click", "Play"}},
        {"  click   \"Endless/lock status\"  ", {"click", "Endless/lock status"}},
        {"\twait\t1.5\t", {"wait", "1.5"}},
        {"expect-text Label \"a # is no comment\"  # but this is",
         {"expect-text", "Label", "a # is no comment"}},
        {"wait 1# right after a word", {"wait", "1"}},
        {"expect-text Label \"\"", {"expect-text", "Label", ""}},
        {R"(expect-log "say \"hi\" to \\ them")", {"expect-log", R"(say "hi" to \ them)"}},
        {R"(expect-text Info "\n500 Coins Required")", {"expect-text", "Info", "\n500 Coins Required"}},
        {R"(expect-log "C:\temp")", {"expect-log", R"(C:\temp)"}},
        {"# a whole-line comment", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        std::string error;
        // Blank and comment lines succeed with no words, so callers must tell "nothing here" from
        // "broken line" by the return value, not by an empty list.
        EXPECT_TRUE(SplitScriptLine(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(words, c.words) << c.line;
    }
}

TEST(ScriptParser, RejectsBrokenQuoting) {
    // Columns count from 1: "expect-log " fills 11, so the quote stands at 12. In the second case
    // the last quote is escaped and therefore closes nothing. Quotes may only wrap a whole word,
    // so text glued to either side is refused.
    const std::pair<const char*, const char*> cases[] = {
        {"expect-log \"no end", "unterminated quote starting at column 12"},
        {"expect-log \"ends with a backslash\\\"", "unterminated quote"},
        {"expect-log \"glued\"on", "closing quote must be followed by a space"},
        {"click ab\"c d\"", "a quote inside a word"},
    };
    for (const auto& [line, message] : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_FALSE(SplitScriptLine(line, words, error)) << line;
        EXPECT_NE(error.find(message), std::string::npos) << line << " gave: " << error;
    }
}

TEST(ScriptParser, ReadsEveryCommandWithItsLineAndValues) {
    const char* text =
        "# scenario\n"
        "\n"
        "wait 0.25\n"
        "wait-scene MainMenu\n"
        "wait-scene Gameplay 30   # long load\n"
        "click \"Endless/lock status\"\n"
        "press 640 360\n"
        "move -20 15.5 0.5\n"
        "move 3 4\n"
        "release\n"
        "key Escape\n"
        "key Space 2\n"
        "expect-log \"Game saved\"\n"
        "expect-active Canvas/Play\n"
        "expect-inactive Popup\n"
        "expect-text Coins \"1 200\"\n"
        "expect-pref Music 1\n"
        "expect-item Gems -3\n"
        "screenshot shots/menu.png\n"
        "quit\n";
    // The name is only a label here, kept in the script and used in messages; the text itself
    // comes from the first argument.
    ScriptParseResult r = ParseScript(text, "menu.kes");
    // errors.front() is evaluated only when the assertion fails, so a successful parse with an
    // empty error list never reaches it.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const auto& c = r.script.commands;
    ASSERT_EQ(c.size(), 18u);
    EXPECT_EQ(r.script.file, "menu.kes");

    EXPECT_EQ(c[0].verb, ScriptVerb::Wait);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_DOUBLE_EQ(c[0].seconds, 0.25);
    EXPECT_EQ(c[1].verb, ScriptVerb::WaitScene);
    // A timeout left out of the line is filled in by the parser, so whoever runs the command finds
    // a usable value in seconds either way.
    EXPECT_DOUBLE_EQ(c[1].seconds, kDefaultSceneTimeout);
    EXPECT_DOUBLE_EQ(c[2].seconds, 30);
    // source is the line as written, without its comment and the spaces before it.
    EXPECT_EQ(c[2].source, "wait-scene Gameplay 30");
    EXPECT_EQ(c[3].args, std::vector<std::string>{"Endless/lock status"});
    // Unlike args, source keeps the quotes, so a message can show the command as the script has
    // it.
    EXPECT_EQ(c[3].source, "click \"Endless/lock status\"");
    EXPECT_EQ(c[4].verb, ScriptVerb::Press);
    EXPECT_FLOAT_EQ(c[4].point.x, 640);
    EXPECT_FLOAT_EQ(c[4].point.y, 360);
    EXPECT_FLOAT_EQ(c[5].point.x, -20);
    EXPECT_FLOAT_EQ(c[5].point.y, 15.5f);
    EXPECT_DOUBLE_EQ(c[5].seconds, 0.5);
    // Seconds left out of move or key become 0 rather than a default duration, as for the plain
    // "key Escape" below.
    EXPECT_DOUBLE_EQ(c[6].seconds, 0);
    EXPECT_EQ(c[7].verb, ScriptVerb::Release);
    EXPECT_EQ(c[8].key, KeyCode::Escape);
    EXPECT_DOUBLE_EQ(c[8].seconds, 0);
    EXPECT_EQ(c[9].key, KeyCode::Space);
    EXPECT_DOUBLE_EQ(c[9].seconds, 2);
    EXPECT_EQ(c[10].args[0], "Game saved");
    // The quotes keep "1 200" as one argument; without them the command would have three and be
    // refused.
    EXPECT_EQ(c[13].args, (std::vector<std::string>{"Coins", "1 200"}));
    EXPECT_EQ(c[14].verb, ScriptVerb::ExpectPref);
    EXPECT_EQ(c[15].amount, -3);
    EXPECT_EQ(c[16].args[0], "shots/menu.png");
    EXPECT_EQ(c[17].verb, ScriptVerb::Quit);
    EXPECT_EQ(c[17].line, 20);
}

// message need only be a part of the reported error. An empty message marks a line that must parse
// without error.
struct ErrorCase {
    const char* line;
    const char* message;
};

TEST(ScriptParser, ReportsEveryErrorClassWithFileAndLine) {
    // Each line breaks one rule, and accepted lines stand beside refused ones to mark the limits:
    // wait takes 86400 s but not 86400.5. Zero depends on the command: a plain wait may last 0 s,
    // a wait with a timeout may not. Item amounts must fit their integer type, so 99999999999 is
    // refused rather than cut down. A new command or argument check needs its row here.
    const ErrorCase cases[] = {
        // unknown commands
        {"clik Play", "unknown command 'clik' (did you mean 'click'?)"},
        {"teleport 1 2", "unknown command 'teleport'"},
        {"\"wait\" 1", ""},  // a quoted command name is still the command
        // argument counts
        {"click", "click takes 1 argument (click PATH), not 0"},
        {"click Play Now", "click takes 1 argument (click PATH), not 2"},
        {"wait-scene", "wait-scene takes 1 or 2 arguments (wait-scene NAME [TIMEOUT]), not 0"},
        {"press 10", "press takes 2 arguments (press X Y), not 1"},
        {"release now", "release takes no point or both X and Y (release [X Y])"},
        {"release 1 2 3", "release takes 0 or 2 arguments (release [X Y]), not 3"},
        {"release -1 2", "release: X and Y count pixels from the top-left corner"},
        {"pointer 5", "pointer takes 2 arguments (pointer X Y), not 1"},
        {"pointer 5 -2", "pointer: X and Y count pixels from the top-left corner"},
        {"screen 1280", "screen takes 2 arguments (screen WIDTH HEIGHT), not 1"},
        {"screen 0 720", "screen: '0 720' is not a window size"},
        {"screen 1280.5 720", "screen: '1280.5 720' is not a window size"},
        {"frame-times", "frame-times takes one or more times"},
        {"frame-times 0.016 0", "frame-times: '0' is not a frame time"},
        {"frame-times 2", "frame-times: '2' is not a frame time"},
        {"frame-times 0.016*0", "frame-times: '0.016*0' is not a frame time"},
        {"frame-times 0.016*x", "frame-times: '0.016*x' is not a frame time"},
        {"expect-text Label", "expect-text takes 2 arguments"},
        {"quit 0", "quit takes 0 arguments"},
        // quoting
        {"expect-log \"half", "unterminated quote"},
        // argument values
        {"wait soon", "wait: 'soon' is not a number of seconds"},
        {"wait -1", "wait: seconds must be 0 or more, not '-1'"},
        {"wait inf", "is not a number of seconds"},
        {"wait-scene Menu 0", "wait-scene: seconds must be more than 0"},
        {"wait-active", "wait-active takes 1 or 2 arguments (wait-active PATH [TIMEOUT]), not 0"},
        {"wait-active \"Objective Panel/OK\" 5", ""},
        {"wait-active OK 0", "wait-active: seconds must be more than 0"},
        {"wait-active A//B", "wait-active: 'A//B' is not an object path"},
        {"expect-no-log", "expect-no-log takes 1 argument"},
        {"expect-no-log \"Bullet killed\"", ""},
        {"focus off", ""},
        {"focus away", "focus: 'away' is neither on nor off"},
        {"focus", "focus takes 1 argument (focus on|off), not 0"},
        {"press -1 5", "press: X and Y count pixels from the top-left corner and may not be negative"},
        {"move left 5", "move: 'left 5' are not two numbers of pixels"},
        {"move 1 2 -3", "move: seconds must be 0 or more"},
        {"key Hyper", "key: unknown key 'Hyper'"},
        {"key Escape long", "key: 'long' is not a number of seconds"},
        {"expect-item Gems many", "expect-item: 'many' is not a whole number"},
        {"expect-item Gems 1.5", "is not a whole number"},
        {"click A//B", "click: 'A//B' is not an object path"},
        {"expect-active /Canvas", "is not an object path"},
        {"expect-text \"\" \"x\"", "an object path may not be empty"},
        {"screenshot \"\"", "screenshot: the file name may not be empty"},
        {"set-session Endless", "set-session takes 2 arguments (set-session MODE LEVEL), not 1"},
        {"set-session Endless 0", "set-session: '0' is not a level number (1 or more)"},
        {"set-session Endless two", "set-session: 'two' is not a level number"},
        {"set-session \"\" 1", "set-session: the mode name may not be empty"},
        {"set-pref \"\" 1", "set-pref: the key may not be empty"},
        {"set-pref Tutorial", "set-pref takes 2 arguments"},
        // numbers out of range: each of these used to run for ever
        {"wait 1e308", "wait: seconds may be at most 86400 (a day), not '1e308'"},
        {"wait 86400.5", "seconds may be at most 86400"},
        {"wait 86400", ""},
        {"move 0 0 1e308", "move: seconds may be at most 86400"},
        {"key Space 1e300", "key: seconds may be at most 86400"},
        {"wait-scene Menu 1e9", "wait-scene: seconds may be at most 86400"},
        {"press 1e300 5", "press: pixels may be at most 1000000"},
        {"move 5 -1e30", "move: pixels may be at most 1000000"},
        {"expect-item Gems 99999999999", "is not a whole number"},
    };
    for (const auto& c : cases) {
        // The bad line is the third, after a good line and a comment.
        std::string text = std::string("wait 1\n# comment\n") + c.line + "\nquit\n";
        // The two lines ahead show that comments count towards the line number, and the quit after
        // the bad line shows that parsing recovers without a second error.
        ScriptParseResult r = ParseScript(text, "bad.kes");
        // Good lines must leave the loop here, since the checks below demand one error and then
        // index it.
        if (*c.message == '\0') {
            EXPECT_TRUE(r.ok()) << c.line;
            continue;
        }
        ASSERT_EQ(r.errors.size(), 1u) << c.line;
        // rfind with position 0 can only match at the very start, so this tests for a prefix: the
        // file and line must open the message.
        EXPECT_EQ(r.errors[0].rfind("bad.kes:3: ", 0), 0u) << c.line << " gave: " << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << c.line << " gave: " << r.errors[0];
    }
}

TEST(ScriptParser, CollectsAllErrorsInLineOrder) {
    ScriptParseResult r = ParseScript("wait 1\r\nclik A\r\nwait 2\r\nexpect-log \"x\r\n", "s.kes");
    ASSERT_EQ(r.errors.size(), 2u);
    EXPECT_EQ(r.errors[0].rfind("s.kes:2: ", 0), 0u) << r.errors[0];
    EXPECT_EQ(r.errors[1].rfind("s.kes:4: unterminated quote", 0), 0u) << r.errors[1];
    // The carriage returns of Windows line ends are no part of the arguments.
    ASSERT_EQ(r.script.commands.size(), 2u);
    EXPECT_EQ(r.script.commands[1].source, "wait 2");
}

TEST(ScriptParser, EmptyScriptAndByteOrderMark) {
    EXPECT_TRUE(ParseScript("", "e.kes").ok());
    EXPECT_TRUE(ParseScript("", "e.kes").script.commands.empty());
    // These three bytes are the UTF-8 byte order mark. Left in place, they would become part of
    // the first word and make quit an unknown command. The hex escape ends before the q only
    // because q is no hex digit; a command starting with a to f would need a split literal.
    ScriptParseResult r = ParseScript("\xEF\xBB\xBFquit", "bom.kes");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.script.commands.size(), 1u);
}

TEST(ScriptParser, AFileThatIsNotARegularReadableScriptIsOneError) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("kestra-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string big = (dir / "big.kes").string();
    {
        // The enclosing block closes the stream, so the whole file is written out before
        // LoadScript reads it.
        std::ofstream out(big, std::ios::binary);
        std::string line = "wait 0\n";
        // The <= writes one line more than fits: 1048576 / 7 is 149796, so 149797 lines of 7 bytes
        // make 1048579 bytes, just over the limit. Every line is a valid command, so size alone
        // can be the reason for refusal.
        for (size_t n = 0; n <= kMaxScriptBytes / line.size(); ++n) out << line;
    }
    struct FileCase {
        std::string path;
        const char* why;
    };
    // Each path fails for a different reason. The device has no end, so it has to be refused by
    // its file type; waiting for the size limit or the end of the data is not what this row
    // expects.
    const FileCase cases[] = {
        {"/nonexistent/folder/missing.kes", "No such file"},
        {dir.string(), "is not a regular file"},  // read as an empty script before
        {"/dev/zero", "is not a regular file"},   // never ended before
        {big, "more than the limit of 1048576"},
    };
    for (const auto& c : cases) {
        ScriptParseResult r = LoadScript(c.path);
        ASSERT_EQ(r.errors.size(), 1u) << c.path;
        // An unreadable file is reported through the same error list as a bad line, but with the
        // path alone, since there is no line to name.
        EXPECT_EQ(r.errors[0].rfind(c.path + ": cannot read the script file", 0), 0u) << r.errors[0];
        EXPECT_NE(r.errors[0].find(c.why), std::string::npos) << r.errors[0];
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kestra

// This test and those after it stand outside the namespace, which is why they spell out kestra::.
TEST(ScriptStartScene, ACommentAheadOfTheFirstCommandNamesTheStartScene) {
    struct Case {
        const char* text;
        const char* scene;
        size_t errors;
    };
    // The directive needs exactly the form "# scene:", with one space after the #; the name after
    // it is trimmed. Other comments may come before or after it, but the first command ends the
    // header. A directive without a name is an error, not a silent lack of a scene.
    const Case cases[] = {
        {"# scene: Showroom\nwait 1\n", "Showroom", 0},
        {"# A comment first\n#   scene:  Showroom  \nwait 1\n", "", 0},  // not the directive's form
        {"# scene:   PathDemo  \n# more words\nquit\n", "PathDemo", 0},
        {"wait 1\n# scene: Showroom\n", "", 0},  // after a command it is only a comment
        {"# scene:\nwait 1\n", "", 1},
        {"wait 1\n", "", 0},
    };
    for (const auto& c : cases) {
        kestra::ScriptParseResult r = kestra::ParseScript(c.text, "t.kes");
        // An empty startScene means that the script names none.
        EXPECT_EQ(r.script.startScene, c.scene) << c.text;
        EXPECT_EQ(r.errors.size(), c.errors) << c.text;
    }
}

TEST(ScriptHeader, SeedAndAdsCommentsAheadOfTheFirstCommandSetTheRun) {
    struct Case {
        const char* text;
        // Optional, because any number, 0 included, is a seed the script could ask for; no value
        // means that it did not ask.
        std::optional<unsigned long long> seed;
        const char* ads;
        size_t errors;
    };
    // The long number is 2^64 - 1, the largest seed that fits. "-1" needs its own check, since the
    // C library's unsigned parsing would turn it into that same number. "4x" shows that the whole
    // text must be a number. A refused value leaves its field unset.
    const Case cases[] = {
        {"# seed: 42\n# ads: simulated\nwait 1\n", 42ull, "simulated", 0},
        {"# seed: 18446744073709551615\n# ads: none\n", 18446744073709551615ull, "none", 0},
        {"wait 1\n# seed: 42\n# ads: none\n", std::nullopt, "", 0},  // after a command: comments
        {"# seed: -1\n", std::nullopt, "", 1},
        {"# seed: 4x\n", std::nullopt, "", 1},
        {"# seed:\n", std::nullopt, "", 1},
        {"# ads: loud\n", std::nullopt, "", 1},
    };
    for (const auto& c : cases) {
        kestra::ScriptParseResult r = kestra::ParseScript(c.text, "t.kes");
        EXPECT_EQ(r.script.seed, c.seed) << c.text;
        EXPECT_EQ(r.script.ads, c.ads) << c.text;
        EXPECT_EQ(r.errors.size(), c.errors) << c.text;
    }
}

// Unlike the scene, seed and ads comments, frame-times lines count even after a command, and later
// lines add to the list instead of replacing it.
TEST(ScriptHeader, FrameTimesFromEveryLineInFileOrder) {
    kestra::ScriptParseResult r =
        kestra::ParseScript("frame-times 0.01*3 0.02\nwait 1\nframe-times 0.5\n", "t.kes");
    ASSERT_TRUE(r.ok()) << r.errors.front();
    using Run = std::pair<double, long long>;
    // Each entry is a frame time and how often it repeats: "0.01*3" stays one pair with count 3
    // and is not spread into three, and a time without a star has count 1.
    EXPECT_EQ(r.script.frameTimes, (std::vector<Run>{{0.01, 3}, {0.02, 1}, {0.5, 1}}));
    EXPECT_EQ(r.script.commands.size(), 1u);  // frame times are no commands
}
