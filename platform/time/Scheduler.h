// Delayed and repeating calls and the routines of every component. Calls are addressed by
// operation name through the registry; a call or routine whose owner is gone is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ComponentTimers.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace kestra {

class Component;
class Engine;

class Scheduler final : public ComponentTimers {
  public:
    explicit Scheduler(Engine* engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // period < 0: call once.
    void Invoke(Component* target, const std::string& method, double delay, double period = -1) override;
    // A delayed call of code, owned by `owner` (dropped with it).
    void InvokeCallback(Component* owner, std::function<void()> fn, double delay,
                        bool realTime = false) override;
    void CancelInvoke(const Component* target) override;
    void CancelInvoke(const Component* target, const std::string& method) override;
    bool IsInvoking(const Component* target) const override;
    bool IsInvoking(const Component* target, const std::string& method) const override;

    uint64_t StartRoutine(Component* owner, Routine&& routine) override;
    void StopRoutine(uint64_t id) override;
    void StopRoutines(const Component* owner) override;
    size_t RoutineCount() const;
    size_t RoutineCount(const Component* owner) const;

    // Frame steps.
    void RunRoutines();
    void RunDelayedCalls();
    // Ends everything (engine shut-down).
    void Clear();

  private:
    struct Call {
        Component* owner;
        Ref<Component> target;
        std::string method;
        std::function<void()> fn;
        double due;
        double period;
        bool realTime;
        uint64_t seq;
        bool cancelled = false;
    };
    struct Entry {
        Component* owner;
        Ref<Component> alive;
        Routine::Handle handle;
        uint64_t id;
    };
    void CallNow(Call& c);
    void EndRoutine(Entry& e);

    Engine* engine_;
    std::vector<Call> calls_;
    std::vector<Entry> routines_;
    uint64_t nextSeq_ = 1;
    uint64_t nextRoutineId_ = 1;
    Routine::Handle running_;
    bool stoppedRunning_ = false;
};

}  // namespace kestra
