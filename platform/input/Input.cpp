/*
 * Turns queued device events into input state that holds still for a frame. The Queue methods only
 * append; BeginFrame, hooked to the engine's InputDevices step, clears the last frame's presses,
 * releases, motion and scroll, then replays the queue in arrival order. The Get methods read the
 * result, so an event queued after the step shows up in the next frame. Held buttons, held keys
 * and the pointer position carry over between frames.
 */
#include "platform/input/Input.h"

#include <array>
#include <utility>

#include "platform/content/ContentLibrary.h"

namespace kestra {

namespace {
// KeyName returns the first row for a key, so "Return" must stay above "Enter" and "UpArrow" above
// "Up". The size must equal the number of rows: a spare row would have a null name, which
// KeyFromName cannot compare.
constexpr std::array<std::pair<const char*, KeyCode>, 19> kNames{{
    {"Escape", KeyCode::Escape},
    {"Return", KeyCode::Return},
    {"Enter", KeyCode::Return},
    {"Space", KeyCode::Space},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"UpArrow", KeyCode::UpArrow},
    {"Up", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"Down", KeyCode::DownArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"Left", KeyCode::LeftArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"Right", KeyCode::RightArrow},
    {"P", KeyCode::P},
    {"R", KeyCode::R},
    {"M", KeyCode::M},
    {"F1", KeyCode::F1},
    {"F12", KeyCode::F12},
}};
}  // namespace

// The match is exact and case-sensitive: "escape" gives None.
KeyCode KeyFromName(std::string_view name) {
    for (const auto& [n, k] : kNames)
        if (name == n) return k;
    return KeyCode::None;
}

const char* KeyName(KeyCode key) {
    for (const auto& [n, k] : kNames)
        if (k == key) return n;
    return "None";
}

// Without a current engine no hook is made, so BeginFrame has to be called directly and the axis
// scale stays at its default.
InputState::InputState() {
    engine_ = Engine::Current();
    if (engine_) hook_ = engine_->AddHook(FrameStep::InputDevices, [this] { BeginFrame(); });
    if (engine_) {
        const Value& s = engine_->content().Settings();
        if (const Value* scale = s.Find("mouseAxisScale"); scale && scale->IsNumber())
            axisScale_ = static_cast<float>(scale->AsNumber());
    }
}

InputState::~InputState() {
    // The hook captures this, so it must not outlive the object.
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

void InputState::QueuePointerPosition(Vec2 p) {
    queue_.push_back({Event::Kind::Position, p, 0, false});
}
void InputState::QueuePointerMotion(Vec2 d) {
    queue_.push_back({Event::Kind::Motion, d, 0, false});
}
void InputState::QueueButton(int button, bool down) {
    queue_.push_back({Event::Kind::Button, {}, button, down});
}
void InputState::QueueKey(KeyCode key, bool down) {
    queue_.push_back({Event::Kind::Key, {}, static_cast<int>(key), down});
}

void InputState::QueueScroll(Vec2 steps) {
    queue_.push_back({Event::Kind::Scroll, steps, 0, false});
}

void InputState::SetScreenSize(int width, int height) {
    // Sizes of zero or less become 1, so code dividing by the screen size never divides by zero.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void InputState::BeginFrame() {
    for (int i = 0; i < kButtons; ++i) down_[i] = up_[i] = false;
    for (int i = 0; i < kKeys; ++i) keyDown_[i] = keyUp_[i] = false;
    motion_ = {};
    scroll_ = {};
    moved_ = false;
    // A press and release queued within one frame set both down_ and up_ and leave held_ false, so
    // a quick click is not lost.
    auto events = std::move(queue_);
    queue_.clear();
    for (const auto& e : events) {
        switch (e.kind) {
            case Event::Kind::Position:
                // Measured from the previous position: going from (100, 50) to (110, 50) adds (10,
                // 0). This must come before position_ is overwritten.
                motion_ = motion_ + (e.v - position_);
                moved_ = moved_ || !(e.v == position_);
                position_ = e.v;
                break;
            case Event::Kind::Motion:
                motion_ = motion_ + e.v;
                position_ = position_ + e.v;
                moved_ = true;
                break;
            case Event::Kind::Button:
                if (e.code < 0 || e.code >= kButtons) break;
                // Only a change counts, so repeated down events for a held button give no new
                // press.
                if (e.down && !held_[e.code]) down_[e.code] = true;
                if (!e.down && held_[e.code]) up_[e.code] = true;
                held_[e.code] = e.down;
                break;
            case Event::Kind::Scroll:
                scroll_ = scroll_ + e.v;
                break;
            case Event::Kind::Key:
                // Code 0 is KeyCode::None, so unknown key names have no effect.
                if (e.code <= 0 || e.code >= kKeys) break;
                if (e.down && !keyHeld_[e.code]) keyDown_[e.code] = true;
                if (!e.down && keyHeld_[e.code]) keyUp_[e.code] = true;
                keyHeld_[e.code] = e.down;
                break;
        }
    }
}

bool InputState::GetMouseButton(int b) const {
    return b >= 0 && b < kButtons && held_[b];
}
bool InputState::GetMouseButtonDown(int b) const {
    return b >= 0 && b < kButtons && down_[b];
}
bool InputState::GetMouseButtonUp(int b) const {
    return b >= 0 && b < kButtons && up_[b];
}

float InputState::GetAxis(std::string_view name) const {
    // With the default scale of 0.1, 10 pixels of motion read as 1.
    if (name == "Mouse X") return motion_.x * axisScale_;
    if (name == "Mouse Y") return motion_.y * axisScale_;
    return 0;
}

bool InputState::GetKey(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && keyHeld_[i];
}
bool InputState::GetKeyDown(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && keyDown_[i];
}
bool InputState::GetKeyUp(KeyCode k) const {
    int i = static_cast<int>(k);
    return i > 0 && i < kKeys && keyUp_[i];
}

InputState& Input::State() {
    return Engine::Get().Service<InputState>();
}

}  // namespace kestra
