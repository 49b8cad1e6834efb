// Plays a parsed scenario script as a frame driver: before each frame it runs the script's
// commands until one needs frames to pass (a wait, a press, a drag, a key held). Input goes
// only through the input queue, as the window's mouse and keyboard do, so a script sees the
// game exactly as a player drives it. The first failed expectation stops the run with exit 1;
// the end of the script or `quit` stops it with exit 0.
//
// Frames per command (a command that needs no frame runs on at once):
//   click PATH      pointer to the element's centre and button down in one frame, up the next
//   press X Y       pointer to (X, Y) and button down in one frame
//   pointer X Y     pointer to (X, Y) in one frame, no button
//   release         button up in one frame
//   move DX DY [S]  the motion spread evenly over the frames of S seconds (one frame for 0)
//   key NAME [S]    key down, held for S seconds (one frame for 0), then key up in one frame
//   wait S          frames until S seconds of real frame time have passed
//   wait-scene N [T]  frames until N is the active scene; fails after T seconds
// Expectations, `screen`, `screenshot` and `quit` take no frame.
//
// After `screen W H` the points and motions that follow were taken in a W x H window: they are
// mapped to this run's screen about its centre, scaled by the ratio of the heights, which is how
// the camera's fixed vertical field of view shows the same place at another window size.
#pragma once

#include <optional>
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
    // The seed and advertising service the script asks for ("# seed:", "# ads:").
    std::optional<unsigned long long> seed() const { return script_.seed; }
    const std::string& ads() const { return script_.ads; }
    ~ScriptRunner() override;
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    void BeforeFrame(Engine& engine) override;
    bool Finished() const override { return finished_; }
    int ExitCode() const override { return exitCode_; }
    void OnStopped() override;
    bool OwnsInput() const override { return true; }
    std::optional<double> FrameTime(long long frame) override;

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
    // A motion in script pixels to this run's pixels (scaled after `screen`), y still down.
    Vec2 ScaleMotion(Vec2 motion, Engine& engine) const;
    double FrameTimeEstimate(Engine& engine);

    Script script_;
    size_t next_ = 0;
    // State of the command in progress.
    bool started_ = false;
    double startTime_ = 0;
    int heldFrames_ = 0;  // frames the command has held so far
    Vec2 moved_{};
    // Where FrameTime is in the script's frame times: the run, and the frames of it before.
    long long framesBegun_ = 0;  // BeforeFrame calls: the coming frame is number framesBegun_ - 1
    size_t timeRun_ = 0;
    long long timeRunStart_ = 0;
    Vec2 scriptScreen_{};  // from `screen W H`; zero: the script's pixels are this run's
    bool finished_ = false;
    int exitCode_ = 0;
    std::string failure_;
    int failedLine_ = 0;
    std::vector<std::string> logLines_;
    int sink_ = 0;
    bool speaking_ = false;  // our own lines do not count for expect-log
};

}  // namespace kestra
