// Writes what the player does as a scenario script that replays with --script: a click on a
// button or toggle as `click PATH`, any other press as `press X Y`, a drag as `move` lines, the
// release as `release`, keys as `key NAME SECONDS`, `wait` for the time between them and
// `wait-scene` where a new scene came up. It reads the input as the game applied it, in each
// frame's input step, so the window's mouse, a script and the autoplay bot are recorded alike.
// Closing it waits out the rest of the session and adds what it ended with (the scene and every
// inventory amount) as expectations, so that the replay checks that it came to the same place.
//
// Pointer positions are the game's own, in window pixels: a press is written where it happened,
// and before it the pointer is put (`pointer X Y`) where it was in the frame before, so that the
// replay's press frame holds the same motion. `screen W H` gives the window size the points were
// taken in (the replay maps them to its own), and the header names the run's seed and
// advertising service, which the replay takes unless its command line says otherwise. Every write
// is checked: a recording that cannot be written is reported, never silently cut short.
//
// Timing is the session's own: `frame-times` lines hold every frame's time, which the replay
// steps with (headless or in a window), and each command is placed to act in the frame its input
// came in, with waits measured in those times and half a frame of margin against rounding.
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
    SessionRecorder(Engine& engine, const std::string& path);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // False once opening or any write of the recording failed; `error()` says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Finishes the script: the end of the session and what it ended with. Later calls do nothing.
    void Close();

  private:
    void OnInput();
    void Emit(const std::string& line);
    void Fail(const std::string& what);
    // Writes `screen W H` when the window's size is not the one the lines so far were taken in.
    void NoteScreen();
    // The commands emitted so far act up to frame `cursor_`; a wait lets the next one act in `frame`.
    void WaitUntil(long long frame);
    double TimeBefore(long long frame) const;
    // Half of the frame before `frame`: a wait ending there lands on `frame` despite rounding.
    double Margin(long long frame) const;
    void NoteFrameTime(double dt);
    void FlushFrameTimes();
    std::string Seconds(double s) const;
    void EmitPress();
    void EndMove();
    // The shortest path that `click` resolves to the button or toggle under the point; empty when
    // none does.
    std::string ClickPath(Vec2 point, Vec2& centre) const;
    std::string ScriptPoint(Vec2 input) const;

    Engine& engine_;
    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int screenWidth_ = 0, screenHeight_ = 0;  // the size the last `screen` line gave
    // Frame times not yet written, as (text, consecutive frames).
    std::vector<std::pair<std::string, long long>> pendingTimes_;
    int hook_ = 0;
    int loadedListener_ = 0;
    std::vector<double> times_;  // unscaled time at the end of each frame, from the written frame times
    long long frame_ = -1;
    long long cursor_ = 0;
    std::string scene_;
    bool sceneLoaded_ = false;
    Vec2 lastPointer_{};
    // Where the replay's pointer is after the commands so far: a click puts it on the element's
    // centre, a press or `pointer` on its point, a move shifts it. Moves without the button are
    // not recorded, so before a press the replay is put where the pointer was, lest the press jump.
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
