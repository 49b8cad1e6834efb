// The command line of kestra: every flag, and a clear message for bad ones.
#include <gmock/gmock.h>

#include "app/CommandLine.h"

using namespace kestra;

// Mixes switches that stand alone (--headless, --autoplay) with options that use the next
// argument, so a parser that took one argument too many or too few would misread what follows.
TEST(CommandLineTest, ReadsEveryFlag) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(
        ParseCommandLine({"--data-dir",   "/tmp/d",     "--content",  "c",          "--scene", "Showroom",
                          "--headless",   "--fixed-dt", "0.02",       "--frames",   "60",      "--seconds",
                          "2.5",          "--script",   "s.kes",      "--autoplay", "--ads",   "none",
                          "--screenshot", "o.png",      "--platform", "android"},
                         c, error))
        << error;
    EXPECT_EQ(c.dataDir, "/tmp/d");
    EXPECT_EQ(c.contentDir, "c");
    EXPECT_EQ(c.scene, "Showroom");
    EXPECT_TRUE(c.headless);
    EXPECT_DOUBLE_EQ(c.fixedDt, 0.02);
    EXPECT_EQ(c.frames, 60);
    EXPECT_DOUBLE_EQ(c.seconds.value(), 2.5);
    EXPECT_EQ(c.script, "s.kes");
    EXPECT_TRUE(c.autoplay);
    EXPECT_EQ(c.ads, "none");
    EXPECT_EQ(c.screenshot, "o.png");
    EXPECT_EQ(c.platform, "android");
}

// Parses four command lines, each into its own CommandLine, so no value can carry over from one to
// the next. The bot flags come with --autoplay because they are refused without it, as the table
// of bad flags shows.
TEST(CommandLineTest, ReadsTheBotRecordingAndSeedFlags) {
    CommandLine c;
    std::string error;
    ASSERT_TRUE(
        ParseCommandLine({"--autoplay", "--bot-aim-error", "12.5", "--bot-reaction", "0.3", "--balance", "5",
                          "--balance-out", "b.csv", "--seed", "42", "--record", "r.kes"},
                         c, error))
        << error;
    EXPECT_DOUBLE_EQ(c.botAimError, 12.5);
    EXPECT_DOUBLE_EQ(c.botReaction, 0.3);
    EXPECT_EQ(c.balance, 5);
    EXPECT_EQ(c.balanceOut, "b.csv");
    // An empty optional never equals a number, so this also checks that the seed was set.
    EXPECT_EQ(c.seed, 42u);
    EXPECT_EQ(c.record, "r.kes");

    // The Given fields tell a value typed by the user from one left alone, which the number itself
    // could not show. The reaction of 10 is also the largest one accepted: 10.5 is refused in the
    // table of bad flags.
    CommandLine profiled;
    ASSERT_TRUE(ParseCommandLine({"--autoplay", "--bot-profile", "human-like", "--bot-reaction", "10"},
                                 profiled, error))
        << error;
    EXPECT_EQ(profiled.botProfile, "human-like");
    EXPECT_TRUE(profiled.botReactionGiven);
    EXPECT_FALSE(profiled.botAimErrorGiven);  // the profile's own aim error stands

    // Width comes first. The two numbers differ, so a parser that swapped them would fail here.
    CommandLine portrait;
    ASSERT_TRUE(ParseCommandLine({"--window-size", "720x1280"}, portrait, error)) << error;
    EXPECT_EQ(portrait.windowWidth, 720);
    EXPECT_EQ(portrait.windowHeight, 1280);

    // No arguments at all is a valid command line and leaves the defaults in place.
    CommandLine plain;
    ASSERT_TRUE(ParseCommandLine({}, plain, error));
    EXPECT_EQ(plain.windowWidth, 1280);
    EXPECT_EQ(plain.windowHeight, 720);
    EXPECT_FALSE(plain.seed.has_value());  // taken from the clock
    EXPECT_EQ(plain.balance, 0);
}

// Each row must be refused with a message that contains the given text. Only a part is compared,
// such as the quoted bad value or the allowed range, so the rest of the wording can change without
// touching the table; a changed limit needs its rows changed too.
TEST(CommandLineTest, BadFlagsNameTheProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several rows sit just past a limit: 0.00009 below 0.0001, 86401 above 86400, 10.5 above 10.
    // The "nan" row matters because comparisons with NaN are false, so a check that only refused
    // values below 0 or above 86400 would let it through. An aim error of 0 without --autoplay is
    // refused like 5, so the parser has to notice that the flag was given and cannot go by a
    // non-zero value.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "-1"}, "'-1'"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--seconds", "nan"}, "--seconds"},
        {{"--ads", "real"}, "none or simulated"},
        {{"--platform", "ios"}, "desktop or android"},
        // out of range: these ran for ever or wrote into the player's own data folder
        {{"--fixed-dt", "1e-300"}, "from 0.0001 to 1"},
        {{"--fixed-dt", "0.00009"}, "from 0.0001 to 1"},
        {{"--fixed-dt", "1.5"}, "from 0.0001 to 1"},
        {{"--seconds", "1e308"}, "from 0 to 86400"},
        {{"--seconds", "86401"}, "86400"},
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--script", ""}, "--script needs a file"},
        {{"--seed", "-3"}, "--seed needs a whole number"},
        {{"--bot-aim-error", "wide"}, "--bot-aim-error needs a number"},
        {{"--bot-reaction", "-0.5"}, "--bot-reaction needs a number"},
        {{"--autoplay", "--balance", "0"}, "--balance needs a number of plays"},
        {{"--balance", "3"}, "--balance needs --autoplay"},
        {{"--bot-aim-error", "5"}, "need --autoplay"},
        {{"--bot-aim-error", "0"}, "need --autoplay"},
        {{"--bot-profile", "expert"}, "need --autoplay"},
        {{"--bot-character", "2"}, "need --autoplay"},
        {{"--autoplay", "--bot-character", "4"}, "--bot-character needs a character number from 0 to 3"},
        {{"--autoplay", "--bot-character", "-1"}, "not '-1'"},
        {{"--autoplay", "--bot-profile", "pro"}, "one of new, human-like, expert, not 'pro'"},
        // a bot with these never felled anything and ran for ever
        {{"--autoplay", "--bot-aim-error", "1e308"},
         "--bot-aim-error needs a number from 0 to 1000 (pixels)"},
        {{"--autoplay", "--bot-aim-error", "1e6"}, "from 0 to 1000"},
        {{"--autoplay", "--bot-reaction", "1e9"}, "--bot-reaction needs a number from 0 to 10 (seconds)"},
        {{"--autoplay", "--bot-reaction", "10.5"}, "from 0 to 10"},
        {{"--autoplay", "--balance-out", "b.csv"}, "--balance-out needs --balance"},
        {{"--record"}, "--record needs a value"},
        {{"--window-size", "1280"}, "WIDTHxHEIGHT"},
        {{"--window-size", "100x100"}, "from 320x240 to 7680x4320"},
        {{"--window-size", "720x-1280"}, "'720x-1280'"},
    };
    for (const auto& c : cases) {
        // A fresh error for each row, so a message left by an earlier one cannot satisfy the
        // check.
        CommandLine out;
        std::string error;
        // The first and last arguments name the failing row. Both reads need at least one
        // argument, so a row with an empty list must not be added.
        EXPECT_FALSE(ParseCommandLine(c.args, out, error)) << c.args[0] << " " << c.args.back();
        EXPECT_THAT(error, ::testing::HasSubstr(c.message));
    }
}
