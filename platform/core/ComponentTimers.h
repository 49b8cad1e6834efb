// The delayed calls and routines of components. The scheduler keeps them, above the core; the
// engine hands it to components and the world through this face, so that they start and end
// their timed work without depending on the one who keeps it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kestra {

class Component;
class Routine;

class ComponentTimers {
  public:
    // period < 0: call once.
    virtual void Invoke(Component* target, const std::string& method, double delay, double period) = 0;
    // A delayed call of code, owned by `owner` (dropped with it; none: outlives everyone).
    virtual void InvokeCallback(Component* owner, std::function<void()> fn, double delay, bool realTime) = 0;
    virtual void CancelInvoke(const Component* target) = 0;
    virtual void CancelInvoke(const Component* target, const std::string& method) = 0;
    virtual bool IsInvoking(const Component* target) const = 0;
    virtual bool IsInvoking(const Component* target, const std::string& method) const = 0;

    // A routine that has run up to its first wait; returns its id (0 when it is already done).
    virtual uint64_t StartRoutine(Component* owner, Routine&& routine) = 0;
    virtual void StopRoutine(uint64_t id) = 0;
    virtual void StopRoutines(const Component* owner) = 0;

  protected:
    ~ComponentTimers() = default;
};

}  // namespace kestra
