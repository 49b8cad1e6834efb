// Runs the game in a window in real time: the window's events feed the input, the driver (a
// script or the bot) is asked before every frame as in a headless run, each frame is drawn
// and shown. Closing the window ends the run; losing focus pauses the game.
#pragma once

#include "app/CommandLine.h"

namespace kestra {

class Engine;
class FrameDriver;

// Returns the process exit status; opens no window and returns 1 (with a message) when none can
// be opened.
int RunWindowed(Engine& engine, const CommandLine& cmd, FrameDriver* driver);

}  // namespace kestra
