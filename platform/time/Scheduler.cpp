/*
 * Runs delayed calls and routines in two separate frame steps. Invoke and InvokeCallback queue
 * calls that RunDelayedCalls makes in due order, and StartRoutine takes over a suspended coroutine
 * that RunRoutines advances once per pass. Since the called code may add, cancel or stop entries
 * in these same lists, cancelling only marks an entry and the erasing waits until the end of the
 * step. Each entry keeps a raw owner pointer for comparison and a Ref that tells whether the owner
 * still lives.
 */
#include "platform/time/Scheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace kestra {

Scheduler::~Scheduler() {
    Clear();
}

void Scheduler::Clear() {
    // Emptied before destroying, so destructors in the coroutine frames that call back into the
    // scheduler find no entries.
    auto routines = std::move(routines_);
    routines_.clear();
    for (auto& e : routines)
        if (e.handle) e.handle.destroy();
    calls_.clear();
}

void Scheduler::Invoke(Component* target, const std::string& method, double delay, double period) {
    if (!target || !target->IsAlive()) return;
    if (!target->schema() || !target->schema()->FindMethod(method)) {
        Log::Error("Invoke: " + target->TypeName() + " has no operation '" + method + "'");
        return;
    }
    const TimeState& t = engine_->time();
    calls_.push_back(
        {target, target, method, nullptr, t.time + std::max(0.0, delay), period, false, nextSeq_++});
}

void Scheduler::InvokeCallback(Component* owner, std::function<void()> fn, double delay, bool realTime) {
    const TimeState& t = engine_->time();
    double now = realTime ? t.unscaledTime : t.time;
    calls_.push_back({owner, owner, {}, std::move(fn), now + std::max(0.0, delay), -1, realTime, nextSeq_++});
}

void Scheduler::CancelInvoke(const Component* target) {
    for (auto& c : calls_)
        if (c.owner == target) c.cancelled = true;
}

void Scheduler::CancelInvoke(const Component* target, const std::string& method) {
    for (auto& c : calls_)
        if (c.owner == target && c.method == method) c.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* target) const {
    // Code callbacks have no method name and do not count here, although CancelInvoke(target)
    // cancels them too.
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.owner == target && !c.method.empty(); });
}

bool Scheduler::IsInvoking(const Component* target, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == target && c.method == method;
    });
}

void Scheduler::CallNow(Call& c) {
    if (c.fn) {
        // Code callbacks without an owner run regardless; with one, only while it lives.
        if (c.owner && !c.target) return;
        c.fn();
        return;
    }
    Component* target = c.target.Get();
    if (!target) return;
    CallMethod(target, c.method);
}

void Scheduler::RunDelayedCalls() {
    // The loop below makes at most 10000 rounds, so calls that keep scheduling each other with
    // delay 0 cannot hang the frame.
    const TimeState& t = engine_->time();
    // Calls added while calling wait for the next frame unless already due (delay 0).
    for (int guard = 0; guard < 10000; ++guard) {
        // The earliest due call, by due time then by order of scheduling.
        Call* next = nullptr;
        for (auto& c : calls_) {
            if (c.cancelled) continue;
            double now = c.realTime ? t.unscaledTime : t.time;
            if (c.due > now + 1e-9) continue;
            if (!next || c.due < next->due || (c.due == next->due && c.seq < next->seq)) next = &c;
        }
        if (!next) break;
        bool dead = next->owner && !next->target;
        if (dead) {
            next->cancelled = true;
            continue;
        }
        // Copied because the called code may schedule more, which can reallocate calls_ and leave
        // next dangling.
        Call call = *next;
        // Rescheduled before the call, so the operation can cancel its own repetition. With period
        // 2, a call due at 10 but run at 10.3 is next due at 12, not 12.3.
        if (next->period >= 0) {
            // A repeating call keeps its cadence; a period of 0 runs once per frame.
            next->due = next->period > 0 ? next->due + next->period : t.time + 1e-6;
            next->seq = nextSeq_++;
        } else {
            next->cancelled = true;
        }
        CallNow(call);
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || (c.owner && !c.target); });
}

uint64_t Scheduler::StartRoutine(Component* owner, Routine&& routine) {
    // A routine that ended without waiting needs no entry; 0 is never a real id, as ids start at
    // 1.
    if (routine.Done()) return 0;
    uint64_t id = nextRoutineId_++;
    routines_.push_back({owner, owner, routine.Release(), id});
    return id;
}

void Scheduler::EndRoutine(Entry& e) {
    // Clearing the handle marks the entry as ended; it stays in the list, so indexes in
    // RunRoutines remain valid.
    auto h = e.handle;
    e.handle = {};
    // The routine that is running now is ended once it has suspended.
    if (h == running_)
        stoppedRunning_ = true;
    else
        h.destroy();
}

void Scheduler::StopRoutine(uint64_t id) {
    for (auto& e : routines_)
        if (e.id == id && e.handle) EndRoutine(e);
}

void Scheduler::StopRoutines(const Component* owner) {
    for (auto& e : routines_)
        if (e.owner == owner && e.handle) EndRoutine(e);
}

size_t Scheduler::RoutineCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) { return e.handle; }));
}

size_t Scheduler::RoutineCount(const Component* owner) const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [&](const Entry& e) { return e.owner == owner && e.handle; }));
}

void Scheduler::RunRoutines() {
    // Routines started during this pass run from the next frame on.
    size_t n = routines_.size();
    // Indexed access, since a resumed routine may start others and make the vector reallocate.
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        if (!h) continue;
        if (!routines_[i].alive) {
            EndRoutine(routines_[i]);
            continue;
        }
        running_ = h;
        stoppedRunning_ = false;
        bool ready = Routine::Advance(h);
        // Advance can run a predicate or nested routine that stops this one, so the flag is tested
        // before resuming.
        if (ready && !stoppedRunning_) {
            h.promise().wait = Routine::Wait::None;
            h.resume();
        }
        running_ = {};
        // A coroutine must be suspended to be destroyed, so a routine that stopped itself is
        // destroyed only here.
        if (stoppedRunning_) {
            stoppedRunning_ = false;
            h.destroy();
            continue;
        }
        if (h.done()) {
            for (auto& e : routines_)
                if (e.handle == h) e.handle = {};
            h.destroy();
        }
    }
    std::erase_if(routines_, [](const Entry& e) { return !e.handle; });
}

}  // namespace kestra
