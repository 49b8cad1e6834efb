#include "app/record/SessionRecorder.h"

#include <cmath>

#include "app/script/ScriptChecks.h"
#include "app/script/ScriptProbes.h"
#include "kit/economy/Kestra_InventoryManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Selectable.h"

namespace kestra {

namespace {

constexpr int kPrimaryButton = 0;
constexpr KeyCode kKeys[] = {KeyCode::Escape,     KeyCode::Return,  KeyCode::Space,     KeyCode::Backspace,
                             KeyCode::Tab,        KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
                             KeyCode::RightArrow, KeyCode::P,       KeyCode::R,         KeyCode::M,
                             KeyCode::F1,         KeyCode::F12};

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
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

int Sign(float v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}

}  // namespace

SessionRecorder::SessionRecorder(Engine& engine, const std::string& path, double replayStep)
    : engine_(engine), replayStep_(replayStep) {
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return;
    scene_ = engine.scenes().activeSceneName();
    Emit("# Recorded session; replay with: kestra --headless --script " + path);
    Emit("# scene: " + scene_);
    hook_ = engine.AddHook(FramePhase::Input, [this] { OnInput(); });
    loadedListener_ = engine.scenes().AddLoadedListener([this](const std::string&) { sceneLoaded_ = true; });
}

SessionRecorder::~SessionRecorder() {
    Close();
}

void SessionRecorder::Emit(const std::string& line) {
    if (!file_) return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
    // Flushed line by line: a session that crashes still leaves what led there.
    std::fflush(file_);
}

double SessionRecorder::TimeBefore(long long frame) const {
    if (frame <= 0 || times_.empty()) return 0;
    size_t i = static_cast<size_t>(std::min<long long>(frame - 1, static_cast<long long>(times_.size()) - 1));
    return times_[i];
}

std::string SessionRecorder::Seconds(double s) const {
    return Number(s);
}

void SessionRecorder::WaitUntil(long long frame) {
    if (frame <= cursor_) return;
    // The runner ends a wait at the first frame whose time reaches it: half a step short of the
    // recorded time lands on the recorded frame despite rounding.
    double s = TimeBefore(frame) - TimeBefore(cursor_) - 0.5 * replayStep_;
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
    Vec2 off = pointerBeforePress_ - replayPointer_;
    if ((off.x != 0 || off.y != 0) && cursor_ < pressFrame_) {
        WaitUntil(pressFrame_ - 1);
        Emit("move " + Number(off.x) + " " + Number(-off.y));
        cursor_ = pressFrame_;
    }
    WaitUntil(pressFrame_);
    Emit("press " + ScriptPoint(pressPoint_));
    replayPointer_ = pressPoint_;
    cursor_ = std::max(cursor_, pressFrame_ + 1);
    pressWritten_ = true;
}

void SessionRecorder::EndMove() {
    if (!moving_) return;
    moving_ = false;
    WaitUntil(moveStart_);
    long long frames = moveEnd_ - moveStart_ + 1;
    std::string line = "move " + Number(moveSum_.x) + " " + Number(-moveSum_.y);
    replayPointer_ = replayPointer_ + moveSum_;
    if (frames > 1)
        line += " " + Seconds(TimeBefore(moveEnd_ + 1) - TimeBefore(moveStart_) - 0.5 * replayStep_);
    Emit(line);
    cursor_ = std::max(cursor_, moveStart_ + frames);
}

void SessionRecorder::OnInput() {
    if (!file_) return;
    ++frame_;
    times_.push_back(engine_.time().unscaledTime);
    InputState& input = engine_.Service<InputState>();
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

    if (down) {
        EndMove();
        held_ = true;
        pressWritten_ = false;
        pressFrame_ = f;
        pressPoint_ = pointer;
        pointerBeforePress_ = pointer - motion;
        pressPath_ = ClickPath(pointer, pressCentre_);
    } else if (held_ && (motion.x != 0 || motion.y != 0)) {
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

    if (up && held_) {
        EndMove();
        if (!pressWritten_ && !pressPath_.empty()) {
            // A press and release in place on a button: a click, whose release comes in this frame.
            WaitUntil(f - 1);
            Emit("click " + Argument(pressPath_));
            replayPointer_ = pressCentre_;
            cursor_ = std::max(cursor_, f + 1);
        } else {
            EmitPress();
            WaitUntil(f);
            Emit("release");
            cursor_ = std::max(cursor_, f + 1);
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
        double held = TimeBefore(f) - TimeBefore(from) - 0.5 * replayStep_;
        Emit(std::string("key ") + KeyName(k) + (held > 0 ? " " + Seconds(held) : ""));
        cursor_ = std::max(cursor_, from + std::max<long long>(1, f - from) + 1);
    }
}

void SessionRecorder::Close() {
    if (!file_) return;
    if (hook_) engine_.RemoveHook(hook_);
    if (loadedListener_) engine_.scenes().RemoveLoadedListener(loadedListener_);
    hook_ = loadedListener_ = 0;
    if (held_) {
        EndMove();
        EmitPress();
    }
    EndMove();
    WaitUntil(frame_ + 1);
    Emit("# The session ended here:");
    Emit("wait-scene " + Argument(engine_.scenes().activeSceneName()) + " 1");
    if (Kestra_InventoryManager* inventory = Kestra_InventoryManager::Instance())
        for (const InventoryItem& entry : *inventory->items)
            Emit("expect-item " + Argument(ToString(entry.item)) + " " + std::to_string(entry.Amount));
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace kestra
