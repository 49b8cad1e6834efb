// Routines: timed sequences written as C++20 coroutines and owned by the component that started
// them. A routine runs at once up to its first wait; the engine resumes it in the routines step
// of the frame in which its wait is over.
//
//   Routine Blink() { co_await Seconds(1); Show(); co_await NextFrame(); Hide(); }
//   StartCoroutine(Blink());
//
// Waits: NextFrame(), Seconds(s) (game time: stands still at time scale 0), RealSeconds(s),
// WaitUntil(pred), an asynchronous operation, or another routine (runs nested until it ends).
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "platform/time/Coroutine.h"

namespace kestra {

struct AsyncOperation;

class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;
    enum class Wait { None, NextFrame, GameTime, RealTime, Operation, Child, Until };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        long long frame = 0;
        std::shared_ptr<AsyncOperation> operation;
        Handle child;
        std::function<bool()> predicate;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it nested: the caller goes on when it has ended.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        void await_suspend(Handle parent) noexcept {
            parent.promise().wait = Wait::Child;
            parent.promise().child = child;
        }
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & { return {handle_}; }
    ChildAwaiter operator co_await() && { return {handle_}; }

    // True when the wait of this routine (or of its nested routine) is over. Resumes nested
    // routines whose own wait is over.
    static bool Advance(Handle h);

  private:
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitFor {
    std::shared_ptr<AsyncOperation> operation;
    explicit WaitFor(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitFor operator co_await(std::shared_ptr<AsyncOperation> op) {
    return WaitFor(std::move(op));
}

}  // namespace kestra
