// Something that drives the running game frame by frame from outside: a scenario script or
// the autoplay bot. The game loop asks it before every frame.
#pragma once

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
};

}  // namespace kestra
