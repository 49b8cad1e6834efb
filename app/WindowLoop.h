// Runs the game in a window in real time: the window's events feed the input, the driver (a
// script or the bot) is asked before every frame as in a headless run, each frame is drawn
// and shown. Closing the window ends the run; losing focus pauses the game.
#pragma once

#include <functional>

namespace kestra {

struct CommandLine;

class Engine;
class FrameDriver;

// What ends a run: takes the run's exit status and returns the process's.
using RunFinish = std::function<int(int)>;

// Returns the process exit status, `finish` of the run's; opens no window and returns 1 (with a
// message) when none can be opened. In the browser the frames run from the page's animation
// callback after this has returned, and `finish` is called after the last.
int RunWindowed(Engine& engine, const CommandLine& cmd, FrameDriver* driver, const RunFinish& finish);

}  // namespace kestra
