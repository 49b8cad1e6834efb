/*
 * Holds the stop rules and exit status shared by run loops, and the loop that steps the engine
 * without a window. Limits are tested before the driver's turn, so it feeds no input for a frame
 * that will not run.
 */
#include "app/GameLoop.h"

#include <cstdlib>
#include <optional>

#include "app/CommandLine.h"
#include "app/FrameDriver.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace kestra {

bool NextRunFrame(Engine& engine, const CommandLine& cmd, FrameDriver* driver, long long frames,
                  double elapsed) {
    if (engine.quitRequested()) return false;
    if (driver && driver->Finished()) return false;
    if (cmd.frames && frames >= *cmd.frames) return false;
    // Repeated steps such as 1/60 can add up to just under the limit; the slack prevents an extra
    // frame.
    if (cmd.seconds && elapsed + 1e-9 >= *cmd.seconds) return false;
    if (driver) {
        driver->BeforeFrame(engine);
        // The driver may finish during its turn.
        if (driver->Finished()) return false;
    }
    return true;
}

int FinishRun(FrameDriver* driver, int status) {
    if (!driver) return status;
    // Told before ExitCode is asked, so the driver can count the early stop.
    if (!driver->Finished()) driver->OnStopped();
    return status ? status : driver->ExitCode();
}

int RunHeadless(Engine& engine, const CommandLine& cmd, FrameDriver* driver) {
    long long frames = 0;
    double elapsed = 0;
    engine.Service<InputState>().SetScreenSize(cmd.windowWidth, cmd.windowHeight);
    while (NextRunFrame(engine, cmd, driver, frames, elapsed)) {
        std::optional<double> listed = driver ? driver->FrameTime(frames) : std::nullopt;
        double dt = listed ? *listed : cmd.fixedDt;
        engine.Step(dt);
        ++frames;
        elapsed += dt;
    }
    return FinishRun(driver, 0);
}

}  // namespace kestra
