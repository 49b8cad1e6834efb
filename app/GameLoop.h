// Runs frames until the game quits, the driver finishes or the frame/time limit is reached.
#pragma once

namespace kestra {

struct CommandLine;

class Engine;
class FrameDriver;

// Returns the process exit status.
int RunHeadless(Engine& engine, const CommandLine& cmd, FrameDriver* driver);

// Before each frame of a run: false when the run stops here (the game quit, the driver finished,
// or the frame or time limit was reached); otherwise the driver has had its turn.
bool NextRunFrame(Engine& engine, const CommandLine& cmd, FrameDriver* driver, long long frames,
                  double elapsed);
// The exit status of a run that ended with `status` (0: the driver's own).
int FinishRun(FrameDriver* driver, int status);

// True when there is a display to open a window on.
bool DisplayAvailable();

}  // namespace kestra
