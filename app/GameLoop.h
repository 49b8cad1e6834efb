// Runs frames until the game quits, the driver finishes or the frame/time limit is reached.
#pragma once

#include "app/CommandLine.h"

namespace kestra {

class Engine;
class FrameDriver;

// Returns the process exit status.
int RunHeadless(Engine& engine, const CommandLine& cmd, FrameDriver* driver);

// True when there is a display to open a window on.
bool DisplayAvailable();

}  // namespace kestra
