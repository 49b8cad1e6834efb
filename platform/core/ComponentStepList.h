// The components that take one per-frame step (Update or LateUpdate), in creation order. Only
// running components are listed, so that a frame visits nothing but components with work in it:
// one leaves the list when it is disabled or destroyed, or once its type is found to keep the
// default step, and comes back to its place when it is enabled again. A pass over the list sees
// what would be seen walking every component in creation order: one enabled during the pass is
// visited in it when it comes after the one running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestra {

class Component;

class ComponentStepList {
  public:
    // Lists `c` at its place by creation `order` (unique per component).
    void Add(Component* c, uint64_t order);
    // Takes `c` off the list; nothing when it is not listed.
    void Remove(const Component* c, uint64_t order);

    // Calls step(c) for each listed component in order, those listed during the pass included when
    // they come after the running one; a step that returns false takes its component off the list.
    template <class Step>
    void Run(Step step) {
        running_ = true;
        if (!waiting_.empty()) PlaceWaiting(kNoSlot);
        for (size_t i = 0; i < slots_.size(); ++i) {
            Component* c = slots_[i].component;
            if (!c) continue;
            bool keep = step(c);
            if (!waiting_.empty()) i = PlaceWaiting(i);
            if (!keep && slots_[i].component == c) {
                slots_[i].component = nullptr;
                holes_ = true;
            }
        }
        running_ = false;
    }

    // Closes the gaps left by departed components (never during a pass).
    void Compact();
    size_t size() const { return slots_.size(); }

  private:
    struct Slot {
        Component* component;
        uint64_t order;
    };
    size_t Find(uint64_t order) const;
    static constexpr size_t kNoSlot = SIZE_MAX;
    // Merges the waiting components into their places; returns where slot `at` (kNoSlot: none)
    // is after them.
    size_t PlaceWaiting(size_t at);

    std::vector<Slot> slots_;  // sorted by order; a departed component leaves its order behind
    // Enabled between listed ones: merged in at once before the next pass, or during a pass once
    // the running step returns, so that bursts of enabling (a level shown) cost one merge.
    std::vector<Slot> waiting_;
    bool running_ = false;
    bool holes_ = false;
};

}  // namespace kestra
