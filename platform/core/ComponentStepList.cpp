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
    if (running_) {
        waiting_.push_back({c, order});
        return;
    }
    Insert(p, {c, order});
}

void ComponentStepList::Insert(size_t at, Slot slot) {
    // A gap just before the place takes it.
    if (at > 0 && !slots_[at - 1].component) {
        slots_[at - 1] = slot;
        return;
    }
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), slot);
}

size_t ComponentStepList::PlaceWaiting(size_t at) {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (const Slot& w : waiting) {
        size_t p = Find(w.order);
        // Placed before the running slot, a component's step waits for the next pass; after it,
        // it comes in this one. No gap is reused here: the running slot may be one.
        slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(p), w);
        if (p <= at) ++at;
    }
    return at;
}

void ComponentStepList::Remove(const Component* c, uint64_t order) {
    size_t p = Find(order);
    if (p < slots_.size() && slots_[p].component == c) {
        slots_[p].component = nullptr;
        holes_ = true;
        return;
    }
    std::erase_if(waiting_, [c](const Slot& w) { return w.component == c; });
}

void ComponentStepList::Compact() {
    if (!holes_ || running_) return;
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
    holes_ = false;
}

}  // namespace kestra
