// Pointer, keys and screen size. Every source — the window's mouse and keyboard, a scenario
// script, the autoplay bot — feeds the same queue; the queue is applied once per frame in the
// input step, so "pressed this frame" and "released this frame" mean the same for all of them.
// Screen positions are in pixels with the origin at the bottom-left corner of the window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace kestra {

enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    P,
    R,
    M,
    F1,
    F12,
};

// "Escape", "UpArrow" (also "Up"), "Space", ... ; None when unknown.
KeyCode KeyFromName(std::string_view name);
const char* KeyName(KeyCode key);

class InputState : public EngineService {
  public:
    InputState();
    ~InputState() override;

    // ---- feeding (queued; applied at the next input step) ----
    // Pointer position in pixels, origin bottom-left.
    void QueuePointerPosition(Vec2 position);
    // Pointer motion in pixels (positive x right, positive y up); also moves the position.
    void QueuePointerMotion(Vec2 delta);
    void QueueButton(int button, bool down);
    void QueueKey(KeyCode key, bool down);
    // Mouse wheel steps (positive y: away from the user).
    void QueueScroll(Vec2 steps);
    void SetScreenSize(int width, int height);
    // Multiplies pointer motion into "Mouse X" / "Mouse Y" (default 0.1).
    void SetAxisScale(float scale) { axisScale_ = scale; }

    // ---- input step ----
    void BeginFrame();

    // ---- queries ----
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vec2 mousePosition() const { return position_; }
    // "Mouse X", "Mouse Y": pointer motion in this frame x axis scale. Others: 0.
    float GetAxis(std::string_view name) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    // Whether the pointer position changed this frame (UI hover).
    bool pointerMoved() const { return moved_; }
    // Wheel steps this frame.
    Vec2 mouseScrollDelta() const { return scroll_; }

  private:
    struct Event {
        enum class Kind { Position, Motion, Button, Key, Scroll } kind;
        Vec2 v;
        int code;
        bool down;
    };
    static constexpr int kButtons = 3;
    static constexpr int kKeys = static_cast<int>(KeyCode::F12) + 1;
    std::vector<Event> queue_;
    Vec2 position_{};
    Vec2 motion_{};
    Vec2 scroll_{};
    bool moved_ = false;
    bool held_[kButtons] = {};
    bool down_[kButtons] = {};
    bool up_[kButtons] = {};
    bool keyHeld_[kKeys] = {};
    bool keyDown_[kKeys] = {};
    bool keyUp_[kKeys] = {};
    int width_ = 1280;
    int height_ = 720;
    float axisScale_ = 0.1f;
    int hook_ = 0;
    Engine* engine_ = nullptr;
};

// Static access to the running engine's input, for component code.
struct Input {
    static InputState& State();
    static bool GetMouseButton(int b) { return State().GetMouseButton(b); }
    static bool GetMouseButtonDown(int b) { return State().GetMouseButtonDown(b); }
    static bool GetMouseButtonUp(int b) { return State().GetMouseButtonUp(b); }
    static Vec2 mousePosition() { return State().mousePosition(); }
    static float GetAxis(std::string_view name) { return State().GetAxis(name); }
    static bool GetKey(KeyCode k) { return State().GetKey(k); }
    static bool GetKeyDown(KeyCode k) { return State().GetKeyDown(k); }
    static bool GetKeyUp(KeyCode k) { return State().GetKeyUp(k); }
};

struct Screen {
    static int width() { return Input::State().screenWidth(); }
    static int height() { return Input::State().screenHeight(); }
};

}  // namespace kestra
