#include "app/GameLoop.h"

#include <cstdlib>

#include "app/FrameDriver.h"
#include "platform/core/Engine.h"

namespace kestra {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

int RunHeadless(Engine& engine, const CommandLine& cmd, FrameDriver* driver) {
    long long frames = 0;
    double elapsed = 0;
    while (!engine.quitRequested()) {
        if (driver && driver->Finished()) break;
        if (cmd.frames && frames >= *cmd.frames) break;
        if (cmd.seconds && elapsed + 1e-9 >= *cmd.seconds) break;
        if (driver) {
            driver->BeforeFrame(engine);
            if (driver->Finished()) break;
        }
        engine.Step(cmd.fixedDt);
        ++frames;
        elapsed += cmd.fixedDt;
    }
    if (driver) {
        if (!driver->Finished()) driver->OnStopped();
        return driver->ExitCode();
    }
    return 0;
}

}  // namespace kestra
