#include "platform/core/ComponentStepList.h"

#include <algorithm>

namespace kestra {

size_t ComponentStepList::Find(uint64_t order) const {
    auto it = std::lower_bound(slots_.begin(), slots_.end(), order,
                               [](const Slot& s, uint64_t o) { return s.order < o; });
    return static_cast<size_t>(it - slots_.begin());
}

void ComponentStepList::Add(Component* c, uint64_t order) {
    // Components are mostly enabled in creation order: the common case appends.
    if (slots_.empty() || slots_.back().order < order) {
        slots_.push_back({c, order});
        return;
    }
    size_t p = Find(order);
    if (p < slots_.size() && slots_[p].order == order) {
        slots_[p].component = c;  // back to its own place
        return;
    }
    // A gap just before the place takes it, unless that gap is the slot being run (the pass would
    // step past a component that comes after the running one).
    if (p > 0 && !slots_[p - 1].component && !(running_ && p - 1 == cursor_)) {
        slots_[p - 1] = {c, order};
        return;
    }
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(p), Slot{c, order});
    if (running_ && p <= cursor_) ++cursor_;
}

void ComponentStepList::Remove(const Component* c, uint64_t order) {
    size_t p = Find(order);
    if (p < slots_.size() && slots_[p].component == c) {
        slots_[p].component = nullptr;
        holes_ = true;
    }
}

void ComponentStepList::Compact() {
    if (!holes_ || running_) return;
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
    holes_ = false;
}

}  // namespace kestra
