/*
 * Connects co_await to the frame loop. Each awaitable writes into the promise what the routine
 * waits for and the frame it began in, and leaves the routine suspended. Scheduler::RunRoutines
 * later calls Advance, which checks that record against the engine's time and, for a nested
 * routine, also resumes the child.
 */
#include "platform/time/Routine.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/AsyncOperation.h"

namespace kestra {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; the coroutine then goes to its final suspend point and
        // counts as done.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an exception");
    }
}

static TimeState& Now() {
    return Engine::Get().time();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::NextFrame;
    p.frame = Now().currentFrame();
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::GameTime;
    // At time 10, Seconds(2) is over once time reaches 12.
    p.until = Now().time + seconds;
    p.frame = Now().currentFrame();
}

void RealSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::RealTime;
    p.until = Now().unscaledTime + seconds;
    p.frame = Now().currentFrame();
}

void WaitUntil::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::Wait::Until;
    p.predicate = predicate;
    p.frame = Now().currentFrame();
}

bool WaitFor::await_ready() const noexcept {
    return !operation || operation->isDone;
}

void WaitFor::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::Wait::Operation;
    p.operation = operation;
    p.frame = Now().currentFrame();
}

bool Routine::Advance(Handle h) {
    auto& p = h.promise();
    const TimeState& t = Now();
    // A wait begun in this frame never ends in the same frame.
    bool laterFrame = t.frameCount > p.frame;
    switch (p.wait) {
        case Wait::None:
            return true;
        case Wait::NextFrame:
            return laterFrame;
        case Wait::GameTime:
            // The small margin absorbs rounding when frame times add up to just below the target.
            return laterFrame && t.time + 1e-9 >= p.until;
        case Wait::RealTime:
            return laterFrame && t.unscaledTime + 1e-9 >= p.until;
        case Wait::Operation:
            // This wait and the predicate below do not test laterFrame, so they can end in the
            // frame they began in.
            return !p.operation || p.operation->isDone;
        case Wait::Until:
            return !p.predicate || p.predicate();
        case Wait::Child: {
            Handle c = p.child;
            if (!c || c.done()) return true;
            if (Advance(c)) {
                // Cleared before resuming, because the child records its next wait while it runs.
                c.promise().wait = Wait::None;
                c.resume();
            }
            // If the child just finished, the parent goes on in this same pass.
            return c.done();
        }
    }
    return true;
}

}  // namespace kestra
