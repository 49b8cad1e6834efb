// One parsed line of a scenario script, and a whole script.
//
// Coordinates in scripts are window pixels as a screenshot shows them: x to the right and
// y downwards from the top-left corner. `press 0 0` is the top-left pixel, `move 0 -50` moves
// the pointer 50 pixels up. The runner converts them to the input's bottom-left origin.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace kestra {

enum class ScriptVerb {
    Wait,
    WaitScene,
    WaitActive,
    Focus,
    Click,
    Press,
    Pointer,
    Move,
    Release,
    Key,
    ExpectLog,
    ExpectNoLog,
    ExpectActive,
    ExpectInactive,
    ExpectText,
    ExpectPref,
    ExpectItem,
    SetSession,
    SetPref,
    Screenshot,
    Screen,
    Quit,
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Quit;
    int line = 0;                   // 1-based line in the file
    std::string source;             // the line as written, without its comment
    std::vector<std::string> args;  // the arguments, quotes removed
    // Read from the arguments by the parser, where the command has them:
    double seconds = 0;  // wait, move, key (held time), wait-scene and wait-active (time-out)
    Vec2 point{};        // press X Y, pointer X Y, move DX DY (script coordinates, see above);
                         // screen W H
    KeyCode key = KeyCode::None;
    int amount = 0;  // expect-item; set-session: the level; focus: 1 on, 0 off
};

struct Script {
    std::string file;  // as named on the command line; prefixes every message
    std::vector<ScriptCommand> commands;
    // From a "# scene: NAME" comment before the first command: where the run starts when the
    // command line names no scene.
    std::string startScene;
    // From "# seed: N" and "# ads: MODE" comments before the first command: the run's seed and
    // advertising service when the command line gives none (a recording names both).
    std::optional<unsigned long long> seed;
    std::string ads;
    // From every `frame-times` line, in file order: (seconds, frames) runs; frame n of the run
    // lasts the n-th time listed. Empty: the run's own step.
    std::vector<std::pair<double, long long>> frameTimes;
};

// How long `wait-scene` waits when no time-out is given.
inline constexpr double kDefaultSceneTimeout = 10.0;
// Bounds of what a script may ask for: a wait of at most a day, pointer positions within a
// million pixels, a script file of at most 1 MB.
inline constexpr double kMaxScriptSeconds = 86400.0;
inline constexpr double kMaxScriptPixels = 1e6;
// The largest window a `screen` line may describe.
inline constexpr int kMaxScriptScreen = 100000;
// A listed frame lasts more than 0 and at most this many seconds.
inline constexpr double kMaxScriptFrameTime = 1.0;
inline constexpr size_t kMaxScriptBytes = 1u << 20;

}  // namespace kestra
