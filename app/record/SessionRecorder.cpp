// Writes a session as a scenario script (see the header). Index: number and argument text; the
// file and its failures (Emit, Fail, NoteScreen); frame times and waits (TimeBefore, Seconds,
// Margin, NoteFrameTime, FlushFrameTimes, WaitUntil); points and the clicked path (ScriptPoint,
// ClickPath); presses and drags (EmitPress, EndMove); each frame's input (OnInput); the closing
// expectations (Close).
#include "app/record/SessionRecorder.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/script/ScriptChecks.h"
#include "app/script/ScriptProbes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Selectable.h"

namespace kestra {

namespace {

constexpr int kPrimaryButton = 0;
constexpr KeyCode kKeys[] = {KeyCode::Escape,     KeyCode::Return,  KeyCode::Space,     KeyCode::Backspace,
                             KeyCode::Tab,        KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
                             KeyCode::RightArrow, KeyCode::P,       KeyCode::R,         KeyCode::M,
                             KeyCode::F1,         KeyCode::F12};

std::string Number(double v, int decimals = 4) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// An argument as the script parser reads it back: quoted when it holds a space or a '#'.
std::string Argument(const std::string& s) {
    if (s.find_first_of(" \t#") == std::string::npos) return s;
    return "\"" + s + "\"";
}

// The same point as the script writes it (to a hundredth of a pixel).
bool SamePoint(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) < 0.005f && std::fabs(a.y - b.y) < 0.005f;
}

int Sign(float v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

SessionRecorder::SessionRecorder(Engine& engine, const std::string& path) : engine_(engine), path_(path) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) {
        error_ = std::strerror(errno);
        return;
    }
    scene_ = engine.scenes().activeSceneName();
    Emit("# Recorded session; replay with: kestra --headless --script " + path);
    Emit("# scene: " + scene_);
    Emit("# seed: " + std::to_string(engine.seed()));
    Emit("# ads: " + engine.options().ads);
    if (!file_) return;
    hook_ = engine.AddHook(FramePhase::Input, [this] { OnInput(); });
    loadedListener_ = engine.scenes().AddLoadedListener([this](const std::string&) { sceneLoaded_ = true; });
}

SessionRecorder::~SessionRecorder() {
    Close();
}

void SessionRecorder::Emit(const std::string& line) {
    if (!file_) return;
    errno = 0;
    // Flushed line by line: a session that crashes still leaves what led there.
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF || std::fflush(file_) != 0)
        Fail("cannot write");
}

void SessionRecorder::Fail(const std::string& what) {
    error_ = what + ": " + (errno ? std::strerror(errno) : "a write error");
    Log::Error("record: " + path_ + ": " + error_ + "; the recording stops here");
    std::fclose(file_);
    file_ = nullptr;
}

void SessionRecorder::NoteScreen() {
    const InputState& input = engine_.Service<InputState>();
    if (input.screenWidth() == screenWidth_ && input.screenHeight() == screenHeight_) return;
    screenWidth_ = input.screenWidth();
    screenHeight_ = input.screenHeight();
    Emit("screen " + std::to_string(screenWidth_) + " " + std::to_string(screenHeight_));
}

double SessionRecorder::TimeBefore(long long frame) const {
    if (frame <= 0 || times_.empty()) return 0;
    size_t i = static_cast<size_t>(std::min<long long>(frame - 1, static_cast<long long>(times_.size()) - 1));
    return times_[i];
}

std::string SessionRecorder::Seconds(double s) const {
    return Number(s, 6);
}

double SessionRecorder::Margin(long long frame) const {
    return 0.5 * (TimeBefore(frame) - TimeBefore(frame - 1));
}

void SessionRecorder::NoteFrameTime(double dt) {
    // Written as the replay reads it back, and the times the waits are measured in summed from
    // those, so that the replay's clock and the waits agree to the last bit.
    char text[40];
    std::snprintf(text, sizeof text, "%.9g", dt);
    double written = std::strtod(text, nullptr);
    if (!pendingTimes_.empty() && pendingTimes_.back().first == text) {
        ++pendingTimes_.back().second;
    } else {
        pendingTimes_.emplace_back(text, 1);
    }
    times_.push_back((times_.empty() ? 0.0 : times_.back()) + written);
    if (pendingTimes_.size() >= 32) FlushFrameTimes();
}

void SessionRecorder::FlushFrameTimes() {
    if (pendingTimes_.empty()) return;
    std::string line = "frame-times";
    for (const auto& [time, count] : pendingTimes_)
        line += " " + time + (count > 1 ? "*" + std::to_string(count) : "");
    pendingTimes_.clear();
    Emit(line);
}

void SessionRecorder::WaitUntil(long long frame) {
    if (frame <= cursor_) return;
    // The runner ends a wait at the first frame whose time reaches it: half of the frame before
    // short of the recorded time lands on the recorded frame despite rounding.
    double s = TimeBefore(frame) - TimeBefore(cursor_) - Margin(frame);
    if (s > 0) Emit("wait " + Seconds(s));
    cursor_ = frame;
}

std::string SessionRecorder::ScriptPoint(Vec2 p) const {
    float h = static_cast<float>(engine_.Service<InputState>().screenHeight());
    return Number(std::round(p.x * 100) / 100) + " " + Number(std::round((h - p.y) * 100) / 100);
}

std::string SessionRecorder::ClickPath(Vec2 point, Vec2& centre) const {
    GameObject* target = UiTargetAt(point);
    if (!target || !target->GetComponent<Selectable>()) return "";
    std::string path;
    for (const Transform* t = &target->transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject()->name;
        if (name.empty() || name.find_first_of("/\"") != std::string::npos) return "";
        path = path.empty() ? name : name + "/" + path;
        UiRect rect;
        std::string found;
        if (FindClickTarget(engine_, path, rect, found) != target) continue;
        centre = rect.center();
        if (UiTargetAt(centre) == target) return path;
    }
    return "";
}

void SessionRecorder::EmitPress() {
    if (pressWritten_) return;
    if (!SamePoint(pointerBeforePress_, replayPointer_)) {
        // In the frame before the press when that one is free, else in the next free one (and the
        // press a frame late): the press frame's motion is what matters to the aim.
        WaitUntil(pressFrame_ - 1);
        Emit("pointer " + ScriptPoint(pointerBeforePress_));
        replayPointer_ = pointerBeforePress_;
        cursor_ += 1;
    }
    WaitUntil(pressFrame_);
    Emit("press " + ScriptPoint(pressPoint_));
    replayPointer_ = pressPoint_;
    cursor_ = std::max(cursor_, pressFrame_) + 1;
    pressWritten_ = true;
}

void SessionRecorder::EndMove() {
    if (!moving_) return;
    moving_ = false;
    WaitUntil(moveStart_);
    long long frames = moveEnd_ - moveStart_ + 1;
    // To a hundredth of a pixel, as points are, so that a replay's own sums give the same line.
    Vec2 sum{std::round(moveSum_.x * 100) / 100, std::round(moveSum_.y * 100) / 100};
    std::string line = "move " + Number(sum.x) + " " + Number(-sum.y);
    replayPointer_ = replayPointer_ + sum;
    // Spread over the frames it took, ending half a frame short of the next one.
    double spread = TimeBefore(moveEnd_ + 1) - TimeBefore(moveStart_) - Margin(moveEnd_ + 1);
    if (frames > 1 && spread > 0) line += " " + Seconds(spread);
    Emit(line);
    cursor_ = std::max(cursor_, moveStart_) + frames;
}

void SessionRecorder::OnInput() {
    if (!file_) return;
    ++frame_;
    NoteFrameTime(engine_.time().unscaledDeltaTime);
    InputState& input = engine_.Service<InputState>();
    NoteScreen();
    long long f = frame_;

    std::string scene = engine_.scenes().activeSceneName();
    if (sceneLoaded_ && scene != scene_ && !held_) {
        // A new scene came up: the replay waits for it, however long its loading takes there.
        EndMove();
        cursor_ = std::max(cursor_, f);
        Emit("wait-scene " + Argument(scene) + " 60");
    }
    sceneLoaded_ = false;
    scene_ = scene;

    Vec2 pointer = input.mousePosition();
    Vec2 motion = pointer - lastPointer_;
    lastPointer_ = pointer;
    bool down = input.GetMouseButtonDown(kPrimaryButton);
    bool up = input.GetMouseButtonUp(kPrimaryButton);

    // Motion in the frame of the release goes with the release (`release X Y`), so that both land
    // in one frame as they did.
    bool releasing = up && (held_ || down);
    if (down) {
        EndMove();
        held_ = true;
        pressWritten_ = false;
        pressFrame_ = f;
        pressPoint_ = pointer;
        pointerBeforePress_ = pointer - motion;
        pressPath_ = ClickPath(pointer, pressCentre_);
    } else if (held_ && !releasing && (motion.x != 0 || motion.y != 0)) {
        EmitPress();
        bool sameWay = moving_ && moveEnd_ == f - 1 && Sign(motion.x) * Sign(moveSum_.x) >= 0 &&
                       Sign(motion.y) * Sign(moveSum_.y) >= 0;
        if (!sameWay) {
            EndMove();
            moving_ = true;
            moveStart_ = f;
            moveSum_ = {};
        }
        moveEnd_ = f;
        moveSum_ = moveSum_ + motion;
    } else if (moving_ && moveEnd_ < f) {
        EndMove();
    }

    if (releasing) {
        EndMove();
        if (!pressWritten_ && !pressPath_.empty()) {
            // A press and release in place on a button: a click, whose release comes in this frame.
            WaitUntil(f - 1);
            Emit("click " + Argument(pressPath_));
            replayPointer_ = pressCentre_;
            cursor_ = std::max(cursor_, f - 1) + 2;
        } else {
            // A tap pressed and released in one frame: the press goes a frame ahead, as a click's.
            if (down && !pressWritten_ && cursor_ < f) pressFrame_ = f - 1;
            EmitPress();
            WaitUntil(f);
            if (SamePoint(pointer, replayPointer_)) {
                Emit("release");
            } else {
                Emit("release " + ScriptPoint(pointer));
                replayPointer_ = pointer;
            }
            cursor_ = std::max(cursor_, f) + 1;
        }
        held_ = false;
    }

    for (KeyCode k : kKeys) {
        if (input.GetKeyDown(k)) keysDown_[k] = f;
        if (!input.GetKeyUp(k)) continue;
        auto it = keysDown_.find(k);
        if (it == keysDown_.end()) continue;
        long long from = it->second;
        keysDown_.erase(it);
        WaitUntil(from);
        double held = TimeBefore(f) - TimeBefore(from) - Margin(f);
        Emit(std::string("key ") + KeyName(k) + (held > 0 ? " " + Seconds(held) : ""));
        cursor_ = std::max(cursor_, from) + std::max<long long>(1, f - from) + 1;
    }
}

void SessionRecorder::Close() {
    if (hook_) engine_.RemoveHook(hook_);
    if (loadedListener_) engine_.scenes().RemoveLoadedListener(loadedListener_);
    hook_ = loadedListener_ = 0;
    if (!file_) return;
    if (held_) {
        EndMove();
        EmitPress();
    }
    EndMove();
    WaitUntil(frame_ + 1);
    FlushFrameTimes();
    Emit("# The session ended here:");
    Emit("wait-scene " + Argument(engine_.scenes().activeSceneName()) + " 1");
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        for (const InventoryItem& entry : *inventory->items)
            Emit("expect-item " + Argument(ToString(entry.item)) + " " + std::to_string(entry.Amount));
    if (!file_) return;
    errno = 0;
    if (std::fclose(file_) != 0) {
        error_ = std::string("cannot write: ") + (errno ? std::strerror(errno) : "a write error");
        Log::Error("record: " + path_ + ": " + error_);
    }
    file_ = nullptr;
}

}  // namespace kestra
