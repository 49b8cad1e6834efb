// Reads scenario scripts. Index: the verbs and their arguments (VerbRule); the message for an
// unknown verb (EditDistance, UnknownVerbMessage); numbers, paths and each command's arguments
// (ReadArguments); splitting a line into arguments, with quotes (SplitScriptLine); the whole
// script, line by line with its comments (ParseScript); reading the file (LoadScript).
#include "app/script/ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/ParseNumber.h"
#include "platform/io/Files.h"

namespace kestra {

namespace {

// The bounds are inclusive and leave out the verb itself. ParseScript checks them before it calls
// ReadArguments, which indexes the arguments without looking at the count again, so lowering
// minArgs means checking the indexes used there.
struct VerbRule {
    const char* name;
    ScriptVerb verb;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
};

// The array size must match the rows: one too many does not compile, but one too few leaves an
// entry with a null name, which the lookups would then compare against. A new verb also needs its
// case in ReadArguments.
constexpr std::array<VerbRule, 22> kVerbs{{
    {"wait", ScriptVerb::Wait, 1, 1, "wait SECONDS"},
    {"wait-scene", ScriptVerb::WaitScene, 1, 2, "wait-scene NAME [TIMEOUT]"},
    {"wait-active", ScriptVerb::WaitActive, 1, 2, "wait-active PATH [TIMEOUT]"},
    {"focus", ScriptVerb::Focus, 1, 1, "focus on|off"},
    {"click", ScriptVerb::Click, 1, 1, "click PATH"},
    {"press", ScriptVerb::Press, 2, 2, "press X Y"},
    {"pointer", ScriptVerb::Pointer, 2, 2, "pointer X Y"},
    {"move", ScriptVerb::Move, 2, 3, "move DX DY [SECONDS]"},
    {"release", ScriptVerb::Release, 0, 2, "release [X Y]"},
    {"key", ScriptVerb::Key, 1, 2, "key NAME [SECONDS]"},
    {"expect-log", ScriptVerb::ExpectLog, 1, 1, "expect-log \"TEXT\""},
    {"expect-no-log", ScriptVerb::ExpectNoLog, 1, 1, "expect-no-log \"TEXT\""},
    {"expect-active", ScriptVerb::ExpectActive, 1, 1, "expect-active PATH"},
    {"expect-inactive", ScriptVerb::ExpectInactive, 1, 1, "expect-inactive PATH"},
    {"expect-text", ScriptVerb::ExpectText, 2, 2, "expect-text PATH \"TEXT\""},
    {"expect-pref", ScriptVerb::ExpectPref, 2, 2, "expect-pref KEY VALUE"},
    {"expect-item", ScriptVerb::ExpectItem, 2, 2, "expect-item NAME AMOUNT"},
    {"set-session", ScriptVerb::SetSession, 2, 2, "set-session MODE LEVEL"},
    {"set-pref", ScriptVerb::SetPref, 2, 2, "set-pref KEY VALUE"},
    {"screenshot", ScriptVerb::Screenshot, 1, 1, "screenshot FILE"},
    {"screen", ScriptVerb::Screen, 2, 2, "screen WIDTH HEIGHT"},
    {"quit", ScriptVerb::Quit, 0, 0, "quit"},
}};

// Counts the insertions, deletions and substitutions that turn one word into the other, keeping a
// single row of the table. "clik" is 1 away from "click"; swapped letters cost two substitutions,
// so "wiat" is 2 away from "wait".
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Until it is overwritten, row[j] holds the result for the shorter prefix of `a`. It
            // is saved first because the next column needs it as its diagonal.
            size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string UnknownVerbMessage(const std::string& name) {
    std::string message = "unknown command '" + name + "'";
    const VerbRule* best = nullptr;
    size_t bestDistance = 3;  // suggest only near misses
    for (const auto& v : kVerbs) {
        size_t d = EditDistance(name, v.name);
        // Starting from 3, the strict comparison lets through distances of at most 2. On a tie the
        // verb listed earlier in kVerbs stays.
        if (d < bestDistance) {
            bestDistance = d;
            best = &v;
        }
    }
    if (best) message += " (did you mean '" + std::string(best->name) + "'?)";
    return message;
}

bool ParseNumber(const std::string& s, double& out) {
    return ParseDouble(s, out);
}
// The whole string must be a number that fits an int: "", "+5", "12px" and an overflowing value
// all fail. "12px" still leaves 12 in `out`, so use the value only after a true result.
bool ParseInteger(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// An empty result means the path is well formed, the same convention ReadArguments follows.
// Whether an object matches it is not asked here.
std::string CheckPath(const std::string& path) {
    if (path.empty()) return "an object path may not be empty";
    if (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
        return "'" + path + "' is not an object path (names separated by single '/')";
    return {};
}

// Fills the typed values of a command whose argument count is right; a message when an
// argument is not what the command takes.
std::string ReadArguments(const VerbRule& rule, ScriptCommand& c) {
    const auto& a = c.args;
    // Reads argument i and returns an empty string when it is in range. Durations (wait, move,
    // key) may be 0, while the time-outs of wait-scene and wait-active must be above 0. `out` is
    // set before the range is checked, which does no harm because ParseScript drops a command that
    // fails.
    auto seconds = [&](size_t i, bool zeroAllowed, double& out) -> std::string {
        if (!ParseNumber(a[i], out))
            return std::string(rule.name) + ": '" + a[i] + "' is not a number of seconds";
        if (out < 0 || (!zeroAllowed && out == 0))
            return std::string(rule.name) + ": seconds must be " +
                   (zeroAllowed ? "0 or more" : "more than 0") + ", not '" + a[i] + "'";
        if (out > kMaxScriptSeconds)
            return std::string(rule.name) + ": seconds may be at most " +
                   std::to_string(static_cast<int>(kMaxScriptSeconds)) + " (a day), not '" + a[i] + "'";
        return {};
    };
    switch (c.verb) {
        case ScriptVerb::Wait:
            return seconds(0, true, c.seconds);
        case ScriptVerb::WaitScene:
            // The default goes in first and a second argument overwrites it: `wait-scene Menu`
            // waits up to 10 seconds, `wait-scene Menu 60` up to 60.
            c.seconds = kDefaultSceneTimeout;
            if (a[0].empty()) return "wait-scene: the scene name may not be empty";
            return a.size() > 1 ? seconds(1, false, c.seconds) : std::string();
        case ScriptVerb::WaitActive:
            c.seconds = kDefaultSceneTimeout;
            if (std::string e = CheckPath(a[0]); !e.empty()) return std::string(rule.name) + ": " + e;
            return a.size() > 1 ? seconds(1, false, c.seconds) : std::string();
        case ScriptVerb::Focus:
            if (a[0] != "on" && a[0] != "off") return "focus: '" + a[0] + "' is neither on nor off";
            c.amount = a[0] == "on" ? 1 : 0;
            return {};
        case ScriptVerb::Click:
        case ScriptVerb::ExpectActive:
        case ScriptVerb::ExpectInactive:
        case ScriptVerb::ExpectText:
            // Only the path is checked. The text of expect-text may be empty, which is how a
            // script expects a label that shows nothing.
            if (std::string e = CheckPath(a[0]); !e.empty()) return std::string(rule.name) + ": " + e;
            return {};
        case ScriptVerb::Release:
            // The table can only say 0 to 2 arguments, so the count of one in between is refused
            // here. Without arguments the point stays at 0,0, the same as for `release 0 0`; only
            // the size of `args` tells the two apart.
            if (a.size() == 1) return "release takes no point or both X and Y (release [X Y])";
            if (a.empty()) return {};
            [[fallthrough]];
        case ScriptVerb::Press:
        case ScriptVerb::Pointer:
        case ScriptVerb::Move: {
            double x = 0, y = 0;
            if (!ParseNumber(a[0], x) || !ParseNumber(a[1], y))
                return std::string(rule.name) + ": '" + a[0] + " " + a[1] + "' are not two numbers of pixels";
            if (std::fabs(x) > kMaxScriptPixels || std::fabs(y) > kMaxScriptPixels)
                return std::string(rule.name) + ": pixels may be at most " +
                       std::to_string(static_cast<int>(kMaxScriptPixels)) + " from the corner, not '" + a[0] +
                       " " + a[1] + "'";
            // A move is a distance, so its parts may be negative (`move 0 -50` goes up); the other
            // verbs name a position in the window.
            if (c.verb != ScriptVerb::Move && (x < 0 || y < 0))
                return std::string(rule.name) +
                       ": X and Y count pixels from the top-left corner and may not be negative";
            c.point = {static_cast<float>(x), static_cast<float>(y)};
            // Only move can have a third argument, as the table stops press, pointer and release
            // at two. Without it the seconds stay 0.
            return a.size() > 2 ? seconds(2, true, c.seconds) : std::string();
        }
        case ScriptVerb::Key:
            c.key = KeyFromName(a[0]);
            if (c.key == KeyCode::None) return "key: unknown key '" + a[0] + "'";
            return a.size() > 1 ? seconds(1, true, c.seconds) : std::string();
        case ScriptVerb::ExpectPref:
            if (a[0].empty()) return "expect-pref: the key may not be empty";
            return {};
        case ScriptVerb::ExpectItem:
            if (a[0].empty()) return "expect-item: the item name may not be empty";
            if (!ParseInteger(a[1], c.amount)) return "expect-item: '" + a[1] + "' is not a whole number";
            return {};
        case ScriptVerb::SetSession:
            if (a[0].empty()) return "set-session: the mode name may not be empty";
            if (!ParseInteger(a[1], c.amount) || c.amount < 1)
                return "set-session: '" + a[1] + "' is not a level number (1 or more)";
            return {};
        case ScriptVerb::SetPref:
            if (a[0].empty()) return "set-pref: the key may not be empty";
            return {};
        case ScriptVerb::Screenshot:
            if (a[0].empty()) return "screenshot: the file name may not be empty";
            return {};
        case ScriptVerb::Screen: {
            int w = 0, h = 0;
            // Both numbers are parsed before the bounds are tested. The size then travels in
            // `point`, where whole numbers up to kMaxScriptScreen fit a float exactly.
            if (!ParseInteger(a[0], w) || !ParseInteger(a[1], h) || w < 1 || h < 1 || w > kMaxScriptScreen ||
                h > kMaxScriptScreen)
                return "screen: '" + a[0] + " " + a[1] +
                       "' is not a window size (two whole numbers of pixels, 1 to " +
                       std::to_string(kMaxScriptScreen) + ")";
            c.point = {static_cast<float>(w), static_cast<float>(h)};
            return {};
        }
        // Nothing is left to check once the count is right. The switch has no default label, so a
        // compiler that warns about unhandled enum values points at a verb missing from it.
        case ScriptVerb::ExpectLog:
        case ScriptVerb::ExpectNoLog:
        case ScriptVerb::Quit:
            return {};
    }
    return {};
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

}  // namespace

// Returns false with `error` set when the quoting is wrong; `out` may then hold the arguments
// before the mistake. `commentAt` may be null, and otherwise gets the index of the '#', or the
// line's length when there is none: `key P 0.5 # hold` gives three arguments and 10.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& out, std::string& error,
                     size_t* commentAt) {
    out.clear();
    if (commentAt) *commentAt = line.size();
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (IsBlank(ch)) {
            ++i;
        } else if (ch == '#') {
            // The loop for plain words stops at a '#' too, so `wait 1#x` also ends in a comment.
            // Inside quotes a '#' is an ordinary character.
            if (commentAt) *commentAt = i;
            break;
        } else if (ch == '"') {
            size_t start = i++;
            std::string arg;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    q = line[i++];
                } else if (q == '\\' && i < line.size() && line[i] == 'n') {
                    q = '\n';  // a line break, as multi-line labels hold
                    ++i;
                }
                arg += q;
            }
            // ParseScript cuts the text at line breaks first, so a quoted argument cannot run on
            // into the next line.
            if (!closed) {
                error = "unterminated quote starting at column " + std::to_string(start + 1);
                return false;
            }
            if (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                error = "a closing quote must be followed by a space (column " + std::to_string(i + 1) + ")";
                return false;
            }
            // A pair of quotes with nothing between them counts as an argument, which is why
            // ReadArguments tests names and keys for being empty.
            out.push_back(std::move(arg));
        } else {
            size_t start = i;
            while (i < line.size() && !IsBlank(line[i]) && line[i] != '#') {
                if (line[i] == '"') {
                    error = "a quote inside a word (column " + std::to_string(i + 1) +
                            "); put the whole argument in quotes";
                    return false;
                }
                ++i;
            }
            out.emplace_back(line.substr(start, i - start));
        }
    }
    return true;
}

// A bad line adds an error and parsing goes on, so one pass reports mistakes from the whole
// script. The result can therefore hold commands and errors together, and a caller has to look at
// the errors before using the commands.
ScriptParseResult ParseScript(std::string_view text, const std::string& file) {
    ScriptParseResult result;
    result.script.file = file;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark some editors write
    int lineNumber = 0;
    // The second condition lets an empty text through once, as a single blank line. A final line
    // break adds no extra line: "quit\n" is one line.
    while (!text.empty() || lineNumber == 0) {
        ++lineNumber;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        auto fail = [&](const std::string& message) {
            result.errors.push_back(file + ":" + std::to_string(lineNumber) + ": " + message);
        };
        std::vector<std::string> words;
        std::string error;
        size_t comment = 0;
        if (!SplitScriptLine(line, words, error, &comment)) {
            fail(error);
            continue;
        }
        if (words.empty()) {
            // "# scene: NAME", "# seed: N" and "# ads: MODE" comments ahead of the first command
            // say where and how the run starts.
            std::string_view note = line.substr(std::min(comment, line.size()));
            // Only accepted commands end this header part; frame-times lines and lines with errors
            // do not. A note must be spelled exactly, so "#seed: 5" is a plain comment, and when a
            // key is repeated the later valid value wins.
            if (result.script.commands.empty()) {
                for (std::string_view key : {"# scene:", "# seed:", "# ads:"}) {
                    if (!note.starts_with(key)) continue;
                    std::string_view value = note.substr(key.size());
                    while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
                    while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
                    std::string v(value);
                    if (v.empty()) {
                        fail("\"" + std::string(key) + "\" needs a value");
                    } else if (key == "# scene:") {
                        result.script.startScene = v;
                    } else if (key == "# seed:") {
                        unsigned long long seed = 0;
                        // from_chars takes neither a sign nor trailing text for an unsigned value,
                        // so "-1", "+5" and "12 a" are errors, as is a number too large for the
                        // type.
                        auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
                        if (ec != std::errc() || ptr != v.data() + v.size())
                            fail("\"# seed:\" needs a whole number, not '" + v + "'");
                        else
                            result.script.seed = seed;
                    } else if (v == "none" || v == "simulated") {
                        result.script.ads = v;
                    } else {
                        fail("\"# ads:\" is none or simulated, not '" + v + "'");
                    }
                }
            }
            continue;
        }
        // Handled ahead of the verb table because it takes any number of arguments and yields no
        // command. Lines may stand anywhere in the script, and their times are joined in file
        // order.
        if (words[0] == "frame-times") {
            // Not a command: the times the run's frames take, from the first frame on.
            if (words.size() < 2) fail("frame-times takes one or more times (SECONDS or SECONDS*FRAMES)");
            for (size_t i = 1; i < words.size(); ++i) {
                const std::string& w = words[i];
                size_t star = w.find('*');
                double seconds = 0;
                int count = 1;
                // Without a star, substr takes the whole word and the count stays 1. "0.02*3"
                // becomes the pair (0.02, 3), three frames of 0.02 seconds each.
                if (!ParseNumber(w.substr(0, star), seconds) || seconds <= 0 ||
                    seconds > kMaxScriptFrameTime ||
                    (star != std::string::npos && (!ParseInteger(w.substr(star + 1), count) || count < 1))) {
                    fail("frame-times: '" + w + "' is not a frame time (SECONDS above 0 and at most " +
                         std::to_string(static_cast<int>(kMaxScriptFrameTime)) +
                         ", or SECONDS*FRAMES with a whole number of frames)");
                    // One error per line is enough; the times ahead of the bad one have already
                    // been added.
                    break;
                }
                result.script.frameTimes.emplace_back(seconds, count);
            }
            continue;
        }
        auto rule =
            std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbRule& v) { return words[0] == v.name; });
        if (rule == kVerbs.end()) {
            fail(UnknownVerbMessage(words[0]));
            continue;
        }
        ScriptCommand c;
        c.verb = rule->verb;
        c.line = lineNumber;
        // The cut is made where SplitScriptLine found the comment, not at the first '#', since a
        // quoted argument may contain one.
        std::string_view source = line.substr(0, comment);
        while (!source.empty() && IsBlank(source.front())) source.remove_prefix(1);
        while (!source.empty() && IsBlank(source.back())) source.remove_suffix(1);
        c.source = std::string(source);
        c.args.assign(words.begin() + 1, words.end());
        if (c.args.size() < rule->minArgs || c.args.size() > rule->maxArgs) {
            // For release this reads "0 or 2", which is exact, because ReadArguments refuses a
            // single argument.
            std::string count = rule->minArgs == rule->maxArgs
                                    ? std::to_string(rule->minArgs)
                                    : std::to_string(rule->minArgs) + " or " + std::to_string(rule->maxArgs);
            fail(std::string(rule->name) + " takes " + count + " argument" + (rule->maxArgs == 1 ? "" : "s") +
                 " (" + rule->usage + "), not " + std::to_string(c.args.size()));
            continue;
        }
        // The command is stored only after this succeeds, so each entry in `commands` has its
        // typed values filled and checked.
        if (std::string e = ReadArguments(*rule, c); !e.empty()) {
            fail(e);
            continue;
        }
        result.script.commands.push_back(std::move(c));
    }
    return result;
}

// A file that cannot be read, or is over the size limit, gives a result with one error and no
// commands, so callers handle it as they do a parse error. `why` completes the sentence after
// "it".
ScriptParseResult LoadScript(const std::string& path) {
    std::string why;
    auto text = Files::ReadTextLimited(path, kMaxScriptBytes, &why);
    if (!text) {
        ScriptParseResult result;
        result.script.file = path;
        result.errors.push_back(path + ": cannot read the script file: it " + why);
        return result;
    }
    return ParseScript(*text, path);
}

}  // namespace kestra
