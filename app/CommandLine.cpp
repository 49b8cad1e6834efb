/*
 * Turns the program's arguments into a CommandLine, checking numbers and fixed choices as it goes.
 * One pass walks the arguments from left to right; an option that takes a value also consumes the
 * argument after it, and numbers go through two strict parsers. Rules that tie options together
 * are checked after the pass, so they hold whatever order the options came in. The first problem
 * ends the parse with false and a message, while options read before it stay stored, so the result
 * is complete only after true.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/bot/SkillProfiles.h"

namespace kestra {

// The limits and choices here are typed by hand, apart from the checks in ParseCommandLine, so a
// changed range or a new option has to be edited in both places. The character range, for
// instance, is written as 0 to 3 here but comes from kMaxBotCharacter there. Adjacent literals
// join into one string, so every line needs its own \n.
const char* Usage() {
    return "usage: kestra [options]\n"
           "  --help               show this text\n"
           "  --version            show the name and version\n"
           "  --data-dir DIR       folder for SavedGame.json, the preference store and logs\n"
           "  --content DIR        content folder (default: the installed one, else the source tree's)\n"
           "  --scene NAME         start in this scene instead of the start scene\n"
           "  --headless           no window, GPU or audio device; fixed time step\n"
           "  --fixed-dt S         frame time of the fixed step (default 1/60)\n"
           "  --frames N           stop after N frames\n"
           "  --seconds S          stop after S seconds of frame time\n"
           "  --script FILE        run a scenario script; exit 0 only if every expectation held\n"
           "  --autoplay           a bot plays the game\n"
           "  --ads none|simulated advertising service\n"
           "  --validate           check every content file; non-zero exit on any problem\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --window-size WxH    the window's size (default 1280x720; headless: the screen's)\n"
           "  --platform desktop|android  running platform identity\n"
           "  --seed N             seed of every random choice (default: from the clock)\n"
           "  --record FILE        write what the player does as a scenario script\n"
           "  --bot-profile NAME   with --autoplay: the kind of player: new, human-like or expert\n"
           "  --bot-item ITEM      with --autoplay: the bot holds Armor, nitro, Bullet or Rifle in every "
           "level\n"
           "  --bot-character N    with --autoplay: the bot plays every level with character N (0 to 3)\n"
           "  --bot-aim-error PX   with --autoplay: how far the bot's aim strays, 0 to 1000 pixels\n"
           "  --bot-reaction S     with --autoplay: how long the bot takes to react, 0 to 10 seconds\n"
           "  --balance N          with --autoplay: play each level N times and print a table\n"
           "  --balance-out FILE   with --balance: write the table as CSV\n";
}

// Accepts the text only when the whole of it is one finite number. On failure `out` may already
// have been overwritten, so callers parse into a local and copy it after the range check.
static bool ParseDouble(const std::string& s, double& out) {
    // For an empty string strtod stops at the terminator at once, which the end test below would
    // take for a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a value left by an
    // earlier call would reject a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text: "0.5s" stops at the s. strtod also reads "nan" and "inf"
    // without an error, and NaN would slip through the callers' range checks because every
    // comparison with it is false.
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Works like ParseDouble, in base 10: "12abc" and "1.5" fail at the first character that is not a
// digit, and a number too large for long long fails through errno.
static bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

// A repeated option simply overwrites its field, so the last one wins. Fields whose options are
// absent keep what `out` held on entry, normally the defaults.
bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--seed -1" reaches the range check
        // and gets its message. Moving `i` here keeps the loop from reading the value as an
        // option. `a` was bound before the move and still names the option.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--validate") {
            out.validate = true;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
            // The argument can be present and yet empty, as from an unset shell variable in
            // quotes.
            if (out.dataDir.empty()) {
                error = "--data-dir needs a folder; an empty one would mean the player's own data folder";
                return false;
            }
        } else if (a == "--content") {
            if (!value(out.contentDir)) return false;
        } else if (a == "--scene") {
            if (!value(out.scene)) return false;
        } else if (a == "--script") {
            if (!value(out.script)) return false;
            // Empty is also the field's default, so an empty name could not be told from no
            // --script at all.
            if (out.script.empty()) {
                error = "--script needs a file";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--window-size") {
            if (!value(v)) return false;
            long long w = 0, h = 0;
            // For "1280x720" the x is at 4, giving "1280" and "720". A missing side, as in
            // "1280x", leaves an empty string, which ParseInt refuses.
            const size_t x = v.find('x');
            // The order matters: the position is tested before it is used to cut the text, and
            // both numbers are parsed before their ranges are compared. The ranges are checked as
            // long long, so the casts to int below cannot lose anything.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < 320 || w > 7680 || h < 240 || h > 4320) {
                error = "--window-size needs WIDTHxHEIGHT from 320x240 to 7680x4320, not '" + v + "'";
                return false;
            }
            out.windowWidth = static_cast<int>(w);
            out.windowHeight = static_cast<int>(h);
        } else if (a == "--fixed-dt") {
            if (!value(v)) return false;
            double d;
            // The lower limit keeps every fixed step above zero, so frame time advances and a
            // --seconds limit can be reached.
            if (!ParseDouble(v, d) || d < 0.0001 || d > 1) {
                error = "--fixed-dt needs a number of seconds from 0.0001 to 1, not '" + v + "'";
                return false;
            }
            out.fixedDt = d;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            long long n;
            // 0 is allowed and differs from leaving the option out: the run then stops before its
            // first frame.
            if (!ParseInt(v, n) || n < 0) {
                error = "--frames needs a whole number of frames, not '" + v + "'";
                return false;
            }
            out.frames = n;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            double d;
            if (!ParseDouble(v, d) || d < 0 || d > 86400) {
                error = "--seconds needs a number of seconds from 0 to 86400 (a day), not '" + v + "'";
                return false;
            }
            out.seconds = d;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            // Checked in `v` first, so the field receives only a listed word, and an empty `ads`
            // keeps meaning that the option was not given.
            if (v != "none" && v != "simulated") {
                error = "--ads is none or simulated, not '" + v + "'";
                return false;
            }
            out.ads = v;
        } else if (a == "--platform") {
            if (!value(v)) return false;
            if (v != "desktop" && v != "android") {
                error = "--platform is desktop or android, not '" + v + "'";
                return false;
            }
            out.platform = v;
        } else if (a == "--record") {
            if (!value(out.record)) return false;
        } else if (a == "--balance-out") {
            if (!value(out.balanceOut)) return false;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long long n;
            // Parsed as a signed number, so the largest seed is 9223372036854775807, half of what
            // the field could hold.
            if (!ParseInt(v, n) || n < 0) {
                error = "--seed needs a whole number of at least 0, not '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned long long>(n);
        } else if (a == "--bot-aim-error" || a == "--bot-reaction") {
            if (!value(v)) return false;
            double d;
            // One branch serves both options; `aim` picks the limit, the unit in the message and
            // the fields written.
            const bool aim = a == "--bot-aim-error";
            const double most = aim ? kMaxBotAimError : kMaxBotReaction;
            if (!ParseDouble(v, d) || d < 0 || d > most) {
                // The cast makes the message show a plain whole number; std::to_string of a double
                // would add six decimals, as in 10.000000.
                error = a + " needs a number from 0 to " + std::to_string(static_cast<int>(most)) +
                        (aim ? " (pixels)" : " (seconds)") + ", not '" + v + "'";
                return false;
            }
            (aim ? out.botAimError : out.botReaction) = d;
            (aim ? out.botAimErrorGiven : out.botReactionGiven) = true;
        } else if (a == "--bot-item") {
            if (!value(v)) return false;
            if (v != "Armor" && v != "nitro" && v != "Bullet" && v != "Rifle") {
                error = "--bot-item is Armor, nitro, Bullet or Rifle, not '" + v + "'";
                return false;
            }
            out.botItem = v;
        } else if (a == "--bot-character") {
            if (!value(v)) return false;
            long long n;
            // Negative numbers are refused, which leaves -1 in the field to mean that no character
            // was given.
            if (!ParseInt(v, n) || n < 0 || n > kMaxBotCharacter) {
                error = "--bot-character needs a character number from 0 to " +
                        std::to_string(kMaxBotCharacter) + ", not '" + v + "'";
                return false;
            }
            out.botCharacter = static_cast<int>(n);
        } else if (a == "--bot-profile") {
            if (!value(v)) return false;
            // Only the name is stored; the lookup here serves to refuse an unknown one while the
            // user can still be told the choices.
            if (!FindSkillProfile(v)) {
                error = "--bot-profile is one of " + SkillProfileNames() + ", not '" + v + "'";
                return false;
            }
            out.botProfile = v;
        } else if (a == "--balance") {
            if (!value(v)) return false;
            long long n;
            // 0 is refused because a stored 0 means that there is no balance run.
            if (!ParseInt(v, n) || n < 1 || n > 1000) {
                error = "--balance needs a number of plays from 1 to 1000, not '" + v + "'";
                return false;
            }
            out.balance = static_cast<int>(n);
        } else {
            // Anything that is not an option or an option's value ends here, including the joined
            // form "--seed=5".
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Runs after the loop so that "--bot-item Rifle --autoplay" is accepted. The two Given flags
    // are needed because 0 is both the default and a valid value: "--bot-reaction 0" without
    // --autoplay is still an error.
    if ((out.botAimErrorGiven || out.botReactionGiven || !out.botProfile.empty() || !out.botItem.empty() ||
         out.botCharacter >= 0) &&
        !out.autoplay) {
        error =
            "--bot-profile, --bot-aim-error, --bot-reaction, --bot-item and --bot-character need --autoplay: "
            "they set how the bot plays";
        return false;
    }
    if (out.balance > 0 && !out.autoplay) {
        error = "--balance needs --autoplay: the bot plays the levels";
        return false;
    }
    // An empty file name counts as the option not being given.
    if (!out.balanceOut.empty() && out.balance == 0) {
        error = "--balance-out needs --balance N";
        return false;
    }
    return true;
}

}  // namespace kestra
