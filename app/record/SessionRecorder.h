// Writes what the player does as a scenario script that replays with --script: a click on a
// button or toggle as `click PATH`, any other press as `press X Y`, a drag as `move` lines, the
// release as `release`, keys as `key NAME SECONDS`, `wait` for the time between them and
// `wait-scene` where a new scene came up. It reads the input as the game applied it, in each
// frame's input step, so the window's mouse, a script and the autoplay bot are recorded alike.
// Closing it waits out the rest of the session and adds what it ended with (the scene and every
// inventory amount) as expectations, so that the replay checks that it came to the same place.
//
// Timing follows the runner's frames: each command is placed to act in the frame its input
// came in, with waits measured in the recorded frame times and a half-step margin for the
// replay's fixed step.
#pragma once

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace kestra {

class Engine;

class SessionRecorder {
  public:
    // `replayStep` is the frame time the replay is expected to run at (--fixed-dt).
    SessionRecorder(Engine& engine, const std::string& path, double replayStep);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    bool ok() const { return file_ != nullptr; }
    // Finishes the script: the end of the session and what it ended with. Later calls do nothing.
    void Close();

  private:
    void OnInput();
    void Emit(const std::string& line);
    // The commands emitted so far act up to frame `cursor_`; a wait lets the next one act in `frame`.
    void WaitUntil(long long frame);
    double TimeBefore(long long frame) const;
    std::string Seconds(double s) const;
    void EmitPress();
    void EndMove();
    // The shortest path that `click` resolves to the button or toggle under the point; empty when
    // none does.
    std::string ClickPath(Vec2 point, Vec2& centre) const;
    std::string ScriptPoint(Vec2 input) const;

    Engine& engine_;
    std::FILE* file_ = nullptr;
    double replayStep_;
    int hook_ = 0;
    int loadedListener_ = 0;
    std::vector<double> times_;  // unscaled time of each frame's input step
    long long frame_ = -1;
    long long cursor_ = 0;
    std::string scene_;
    bool sceneLoaded_ = false;
    Vec2 lastPointer_{};
    // Where the replay's pointer is after the commands so far: a click puts it on the element's
    // centre, a press on its point, a move shifts it. Moves without the button are not recorded,
    // so before a press the replay is brought to where the pointer was, lest the press jump.
    Vec2 replayPointer_{};

    // The press in progress.
    bool held_ = false;
    bool pressWritten_ = false;
    long long pressFrame_ = 0;
    Vec2 pressPoint_{};
    Vec2 pointerBeforePress_{};
    std::string pressPath_;
    Vec2 pressCentre_{};
    // The drag in progress: consecutive frames of motion in one direction.
    bool moving_ = false;
    long long moveStart_ = 0, moveEnd_ = 0;
    Vec2 moveSum_{};
    std::map<KeyCode, long long> keysDown_;
};

}  // namespace kestra
