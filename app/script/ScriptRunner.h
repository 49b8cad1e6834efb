// Plays a parsed scenario script as a frame driver: before each frame it runs the script's
// commands until one needs frames to pass (a wait, a press, a drag, a key held). Input goes
// only through the input queue, as the window's mouse and keyboard do, so a script sees the
// game exactly as a player drives it. The first failed expectation stops the run with exit 1;
// the end of the script or `quit` stops it with exit 0.
//
// Frames per command (a command that needs no frame runs on at once):
//   click PATH      pointer to the element's centre and button down in one frame, up the next
//   press X Y       pointer to (X, Y) and button down in one frame
//   release         button up in one frame
//   move DX DY [S]  the motion spread evenly over the frames of S seconds (one frame for 0)
//   key NAME [S]    key down, held for S seconds (one frame for 0), then key up in one frame
//   wait S          frames until S seconds of real frame time have passed
//   wait-scene N [T]  frames until N is the active scene; fails after T seconds
// Expectations, `screenshot` and `quit` take no frame.
#pragma once

#include <string>
#include <vector>

#include "app/FrameDriver.h"
#include "app/script/ScriptCommand.h"
#include "platform/core/Log.h"

namespace kestra {

class ScriptRunner : public FrameDriver {
  public:
    // Log lines are collected from here on, so create the runner before the game starts.
    explicit ScriptRunner(Script script);
    // The scene the script asks to start in ("# scene: NAME"); empty when it names none.
    const std::string& startScene() const { return script_.startScene; }
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void BeforeFrame(Engine& engine) override;
    bool Finished() const override { return finished_; }
    int ExitCode() const override { return exitCode_; }
    void OnStopped() override;

    // The failure report ("FILE:LINE: failed: SOURCE" and a "found:" line); empty on success.
    const std::string& failure() const { return failure_; }
    // The script line that failed; 0 when none did.
    int failedLine() const { return failedLine_; }

  private:
    enum class Step { Next, Hold, NextAfterFrame, Failed };
    Step Run(const ScriptCommand& c, Engine& engine);
    Step RunInput(const ScriptCommand& c, Engine& engine);
    Step Expect(const ScriptCommand& c, Engine& engine);
    Step Fail(const ScriptCommand& c, const std::string& found);
    void Finish(int exitCode);
    void Say(const std::string& text, LogLevel level = LogLevel::Info);
    // Script coordinates (top-left origin, y down) to input pixels (bottom-left origin, y up).
    Vec2 ToInput(Vec2 script, Engine& engine) const;
    double FrameTimeEstimate(Engine& engine) const;

    Script script_;
    size_t next_ = 0;
    // State of the command in progress.
    bool started_ = false;
    double startTime_ = 0;
    int heldFrames_ = 0;  // frames the command has held so far
    Vec2 moved_{};
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
    int failedLine_ = 0;
    std::vector<std::string> logLines_;
    int sink_ = 0;
    bool speaking_ = false;  // our own lines do not count for expect-log
};

}  // namespace kestra
