// Plays a scenario script as the frame driver. Index: output and the end of the run (Say,
// Finish, OnStopped); each frame's command (BeforeFrame); window points and motion in the input's
// terms (ToInput, ScaleMotion); recorded frame times (FrameTime, FrameTimeEstimate); waits,
// scenes, screenshots and session settings (Run); pointer, button and key input (RunInput); the
// expectations (Expect).
#include "app/script/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/script/ScriptChecks.h"
#include "kit/session/LevelRequest.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/PreferenceStore.h"
#include "platform/render/Screenshot.h"
#include "platform/services/ApplicationFocus.h"

namespace kestra {

namespace {
constexpr int kPrimaryButton = 0;
// Ten frames of 0.1 s add up to 0.9999999999999999, so without the slack a wait of 1 s would hold
// for an eleventh frame.
constexpr double kTimeSlack = 1e-9;  // frame times summed in floating point

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", s);
    return text;
}
}  // namespace

// The sink captures `this`, so the runner must stay at one address until the destructor removes
// the sink.
ScriptRunner::ScriptRunner(Script script) : script_(std::move(script)) {
    sink_ = Log::AddSink([this](LogLevel, const std::string& line) {
        if (!speaking_) logLines_.push_back(line);
    });
}

ScriptRunner::~ScriptRunner() {
    Log::RemoveSink(sink_);
}

// The flag makes the sink skip this line. Otherwise the echo of an expect-log command, which
// contains the sought text, would itself land in logLines_.
void ScriptRunner::Say(const std::string& text, LogLevel level) {
    speaking_ = true;
    Log::Write(level, text);
    speaking_ = false;
}

void ScriptRunner::Finish(int exitCode) {
    finished_ = true;
    exitCode_ = exitCode;
}

// Commands that return Next run on within the same call. Hold keeps next_ and started_, so the
// same command is entered again before the following frame; NextAfterFrame moves on but lets a
// frame play first.
void ScriptRunner::BeforeFrame(Engine& engine) {
    ++framesBegun_;
    while (!finished_ && next_ < script_.commands.size()) {
        const ScriptCommand& c = script_.commands[next_];
        // Run sets started_, so a command that holds for many frames is announced once.
        if (!started_) Say("script " + script_.file + ":" + std::to_string(c.line) + ": " + c.source);
        Step step = Run(c, engine);
        // Quit returns Next after calling Finish, hence the test of finished_ as well as of the
        // step.
        if (step == Step::Failed || finished_) return;
        if (step == Step::Hold) {
            ++heldFrames_;
            return;
        }
        ++next_;
        started_ = false;
        if (step == Step::NextAfterFrame) return;
    }
    // Reached in the same call when the last command took no frame. After a last NextAfterFrame it
    // is reached one call later, once that frame has played. An empty script ends here at once.
    if (!finished_ && next_ >= script_.commands.size()) Finish(0);
}

// A stop right after a final command that returned NextAfterFrame still counts as success, because
// next_ is already past the end; with commands left the exit code is 1.
void ScriptRunner::OnStopped() {
    if (finished_) return;
    // The game quit, or the frame or time limit came, while commands were left.
    if (next_ >= script_.commands.size()) {
        Finish(0);
        return;
    }
    const ScriptCommand& c = script_.commands[next_];
    failedLine_ = c.line;
    failure_ =
        script_.file + ":" + std::to_string(c.line) + ": stopped before the script ended, at: " + c.source;
    Say(failure_, LogLevel::Error);
    Finish(1);
}

// Returns Step::Failed so that a command can report and leave in one statement; next_ stays on the
// failed command.
ScriptRunner::Step ScriptRunner::Fail(const ScriptCommand& c, const std::string& found) {
    failedLine_ = c.line;
    failure_ = script_.file + ":" + std::to_string(c.line) + ": failed: " + c.source + "\n  found: " + found;
    Say(failure_, LogLevel::Error);
    Finish(1);
    return Step::Failed;
}

// The point is scaled about the screen's centre while y still points down, and flipped last. With
// `screen 800 600` on a 1600x900 run, k is 1.5 and (500, 200) becomes (950, 300), then (950, 600)
// for the input.
Vec2 ScriptRunner::ToInput(Vec2 p, Engine& engine) const {
    const InputState& input = engine.Service<InputState>();
    float w = static_cast<float>(input.screenWidth()), h = static_cast<float>(input.screenHeight());
    if (scriptScreen_.y > 0) {
        float k = h / scriptScreen_.y;
        p = {w * 0.5f + (p.x - scriptScreen_.x * 0.5f) * k, h * 0.5f + (p.y - scriptScreen_.y * 0.5f) * k};
    }
    return {p.x, h - p.y};
}

// A motion is a difference between points, so it takes the scale but no centre offset.
Vec2 ScriptRunner::ScaleMotion(Vec2 motion, Engine& engine) const {
    if (scriptScreen_.y <= 0) return motion;
    float k = static_cast<float>(engine.Service<InputState>().screenHeight()) / scriptScreen_.y;
    return {motion.x * k, motion.y * k};
}

// Each run is a time and a number of frames. With runs (0.02, 3) and (0.05, 2), frames 0 to 2 get
// 0.02, frames 3 and 4 get 0.05, and frame 5 gets none. The cursor only moves forward, so frames
// must be asked for in rising order; asking again for the same frame is fine, which
// FrameTimeEstimate relies on.
std::optional<double> ScriptRunner::FrameTime(long long frame) {
    const auto& runs = script_.frameTimes;
    while (timeRun_ < runs.size() && frame >= timeRunStart_ + runs[timeRun_].second) {
        timeRunStart_ += runs[timeRun_].second;
        ++timeRun_;
    }
    if (timeRun_ >= runs.size() || frame < timeRunStart_) return std::nullopt;
    return runs[timeRun_].first;
}

double ScriptRunner::FrameTimeEstimate(Engine& engine) {
    // The coming frame's listed time; else as long as the last one: exact with a fixed step,
    // close in a window.
    if (std::optional<double> listed = FrameTime(framesBegun_ - 1)) return *listed;
    double last = engine.time().unscaledDeltaTime;
    return last > 0 ? last : 1.0 / 60.0;
}

ScriptRunner::Step ScriptRunner::Run(const ScriptCommand& c, Engine& engine) {
    double now = engine.time().unscaledTime;
    // First entry of this command: the start time, held frames and motion sent are reset here
    // because the previous command left its own values in them.
    if (!started_) {
        started_ = true;
        startTime_ = now;
        heldFrames_ = 0;
        moved_ = {};
    }
    double elapsed = now - startTime_;
    switch (c.verb) {
        case ScriptVerb::Wait:
            return elapsed + kTimeSlack >= c.seconds ? Step::Next : Step::Hold;
        case ScriptVerb::WaitScene:
            // Checked before any waiting, so a wrong name fails at once instead of after the
            // timeout. The active scene is then tested before the time limit, so a scene that
            // arrives just as the limit is reached still passes.
            if (!engine.scenes().SceneExists(c.args[0]))
                return Fail(c, "there is no scene '" + c.args[0] + "' in the content");
            if (engine.scenes().activeSceneName() == c.args[0]) return Step::Next;
            if (elapsed + kTimeSlack >= c.seconds)
                return Fail(c,
                            "still '" + engine.scenes().activeSceneName() + "' after " + Seconds(c.seconds));
            return Step::Hold;
        case ScriptVerb::Screen:
            // Stays in force for later points and motions until another `screen`. Click is
            // unaffected, since it takes its position from the element's own rectangle.
            scriptScreen_ = c.point;
            return Step::Next;
        case ScriptVerb::WaitActive: {
            CheckFailure failure = CheckActive(engine.world(), c.args[0], true);
            if (!failure) return Step::Next;
            if (elapsed + kTimeSlack >= c.seconds) return Fail(c, *failure + " after " + Seconds(c.seconds));
            return Step::Hold;
        }
        case ScriptVerb::Focus:
            // What the window reports when the player switches away from it and back.
            engine.Service<ApplicationFocus>().SetFocused(c.amount == 1);
            // A frame plays before the next command, so losing and regaining focus in successive
            // commands are not collapsed into one frame.
            return Step::NextAfterFrame;
        case ScriptVerb::Click:
        case ScriptVerb::Press:
        case ScriptVerb::Pointer:
        case ScriptVerb::Move:
        case ScriptVerb::Release:
        case ScriptVerb::Key:
            return RunInput(c, engine);
        case ScriptVerb::Screenshot: {
            std::string error;
            if (SaveScreenshot(engine, c.args[0], &error)) return Step::Next;
            // Headless runs draw nothing; the same script still plays there.
            if (engine.options().headless) {
                Say("script: " + error, LogLevel::Warning);
                return Step::Next;
            }
            return Fail(c, error);
        }
        case ScriptVerb::Quit:
            Finish(0);
            return Step::Next;
        case ScriptVerb::SetSession:
            // The request a level tile makes, for the scene in play: a level set up afterwards
            // (its first frame, a retry, the next level) plays it.
            SetActiveLevelRequest(LevelRequest{c.args[0], c.amount, engine.prefs().GetInt("Player", 0)});
            return Step::Next;
        case ScriptVerb::SetPref: {
            int number = 0;
            const std::string& v = c.args[1];
            // Stored as a number only if the whole value is an integer that fits: "12" and "-3"
            // are, while "12a", "1.5", "+5" and an out-of-range number are kept as text.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), number);
            if (ec == std::errc() && end == v.data() + v.size())
                engine.prefs().SetInt(c.args[0], number);
            else
                engine.prefs().SetString(c.args[0], v);
            return Step::Next;
        }
        // A new verb needs its own case here or in Expect, whose default reports success.
        default:
            return Expect(c, engine);
    }
}

ScriptRunner::Step ScriptRunner::RunInput(const ScriptCommand& c, Engine& engine) {
    InputState& input = engine.Service<InputState>();
    double elapsed = engine.time().unscaledTime - startTime_;
    // Tells the down phase of click and key from the later calls: BeforeFrame raises heldFrames_
    // after each Hold.
    bool first = heldFrames_ == 0;
    switch (c.verb) {
        case ScriptVerb::Click: {
            // The release does not look the element up again, so a press that hides or destroys it
            // does not fail the click.
            if (!first) {
                input.QueueButton(kPrimaryButton, false);
                return Step::NextAfterFrame;
            }
            UiRect rect;
            std::string found;
            GameObject* target = FindClickTarget(engine, c.args[0], rect, found);
            if (!target) return Fail(c, found);
            // The rectangle is already in input pixels with y up, so ToInput is not applied; the
            // message below flips y back to the script's direction.
            Vec2 centre = rect.center();
            if (centre.x < 0 || centre.y < 0 || centre.x > input.screenWidth() ||
                centre.y > input.screenHeight())
                return Fail(c, "its centre (" + std::to_string(std::lround(centre.x)) + ", " +
                                   std::to_string(std::lround(input.screenHeight() - centre.y)) +
                                   ") is off the screen");
            // The press lands on whatever is topmost there, as a player's would; say so when that
            // is something else, so a failing script is easy to read.
            GameObject* reached = UiTargetAt(centre);
            // Landing on a child, such as a button's caption, or on a parent of the target is not
            // reported. The click goes ahead in every case.
            if (reached != target && !(reached && reached->transform().IsChildOf(&target->transform())) &&
                !(reached && target->transform().IsChildOf(&reached->transform())))
                Say("script: the click lands on " + (reached ? reached->Path() : std::string("nothing")) +
                    ", not on " + target->Path());
            input.QueuePointerPosition(centre);
            input.QueueButton(kPrimaryButton, true);
            return Step::Hold;
        }
        case ScriptVerb::Press:
        case ScriptVerb::Pointer: {
            Vec2 at = ToInput(c.point, engine);
            // Tested after mapping, since a point inside the script's window can fall outside a
            // narrower one: x = 0 from 1600x900 maps to about -133 on 800x600.
            if (at.x < 0 || at.y < 0 || at.x > input.screenWidth() || at.y > input.screenHeight())
                return Fail(c, "the point is off the " + std::to_string(input.screenWidth()) + "x" +
                                   std::to_string(input.screenHeight()) + " screen");
            input.QueuePointerPosition(at);
            // The button stays down after this command, so moves that follow drag until a
            // `release`.
            if (c.verb == ScriptVerb::Press) input.QueueButton(kPrimaryButton, true);
            return Step::NextAfterFrame;
        }
        case ScriptVerb::Release:
            // Without arguments the button goes up wherever the pointer is now.
            if (!c.args.empty()) {
                Vec2 at = ToInput(c.point, engine);
                if (at.x < 0 || at.y < 0 || at.x > input.screenWidth() || at.y > input.screenHeight())
                    return Fail(c, "the point is off the " + std::to_string(input.screenWidth()) + "x" +
                                       std::to_string(input.screenHeight()) + " screen");
                input.QueuePointerPosition(at);
            }
            input.QueueButton(kPrimaryButton, false);
            return Step::NextAfterFrame;
        case ScriptVerb::Move: {
            // Script y grows downwards, input y upwards.
            Vec2 scaled = ScaleMotion(c.point, engine);
            Vec2 total{scaled.x, -scaled.y};
            // The motion queued now takes effect in the coming frame, so that frame's time is
            // counted in. Moving 100 pixels in 0.5 s with 0.1 s frames gives fractions 0.2, 0.4,
            // 0.6, 0.8 and 1, or 20 pixels in each of five frames.
            double done = c.seconds <= 0 ? 1 : (elapsed + FrameTimeEstimate(engine)) / c.seconds;
            // Caps an overshoot at the full distance, and rounds up a fraction just short of 1
            // that would cost an extra frame for a tiny remainder.
            if (done > 1 - 1e-6) done = 1;
            Vec2 target{total.x * static_cast<float>(done), total.y * static_cast<float>(done)};
            // Sends the difference from what was already sent, so uneven frame times still add up
            // to the whole motion.
            input.QueuePointerMotion(target - moved_);
            moved_ = target;
            return done >= 1 ? Step::NextAfterFrame : Step::Hold;
        }
        case ScriptVerb::Key:
            if (first) {
                input.QueueKey(c.key, true);
                return Step::Hold;
            }
            // With 0.25 s frames a key held for 0.5 s goes down at 0, holds at 0.25 and goes up at
            // 0.5. For 0 s it goes up on the second call, after one frame.
            if (elapsed + kTimeSlack < c.seconds) return Step::Hold;
            input.QueueKey(c.key, false);
            return Step::NextAfterFrame;
        default:
            return Step::Next;
    }
}

// Judges the state as it is now, without waiting; an empty failure means the check passed.
ScriptRunner::Step ScriptRunner::Expect(const ScriptCommand& c, Engine& engine) {
    CheckFailure failure;
    switch (c.verb) {
        case ScriptVerb::ExpectLog:
            // The collected lines are not cleared between commands, so both log checks look at
            // everything logged since the runner was created.
            failure = CheckLog(logLines_, c.args[0]);
            break;
        case ScriptVerb::ExpectNoLog:
            failure = CheckNoLog(logLines_, c.args[0]);
            break;
        case ScriptVerb::ExpectActive:
        case ScriptVerb::ExpectInactive:
            failure = CheckActive(engine.world(), c.args[0], c.verb == ScriptVerb::ExpectActive);
            break;
        case ScriptVerb::ExpectText:
            failure = CheckText(engine.world(), c.args[0], c.args[1]);
            break;
        case ScriptVerb::ExpectPref:
            failure = CheckPref(engine.prefs(), c.args[0], c.args[1]);
            break;
        case ScriptVerb::ExpectItem:
            failure = CheckItem(engine, c.args[0], c.amount);
            break;
        default:
            break;
    }
    return failure ? Fail(c, *failure) : Step::Next;
}

}  // namespace kestra
