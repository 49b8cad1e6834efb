// Something that drives the running game frame by frame from outside: a scenario script or
// the autoplay bot. The game loop asks it before every frame.
#pragma once

#include <optional>

namespace kestra {

class Engine;

class FrameDriver {
  public:
    virtual ~FrameDriver() = default;
    // Called before each frame; may feed input and check what the previous frames did.
    virtual void BeforeFrame(Engine& engine) = 0;
    virtual bool Finished() const = 0;
    // The process exit status once finished (0: every expectation held).
    virtual int ExitCode() const = 0;
    // The run was stopped by --frames/--seconds before the driver finished.
    virtual void OnStopped() {}
    // True when the driver is the run's only input: a window's own mouse and keys are then left
    // out, so that a replay in a window sees exactly what it feeds, wherever the real pointer is.
    virtual bool OwnsInput() const { return false; }
    // How long frame `frame` (0: the run's first) lasts when the driver says so (a recording's
    // own frame times); none: the run's fixed step, or real time in a window. Asked once a frame,
    // in order.
    virtual std::optional<double> FrameTime(long long frame) {
        (void)frame;
        return std::nullopt;
    }
};

}  // namespace kestra
