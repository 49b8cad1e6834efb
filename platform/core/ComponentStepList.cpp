/*
 * Keeps per-frame components sorted by creation order while they come and go, even during a pass.
 * Removal empties a slot and leaves its order, so indexes stay valid and binary search still
 * works. Additions that belong in the middle wait until PlaceWaiting merges them, and Compact
 * drops empty slots between passes.
 */
#include "platform/core/ComponentStepList.h"

#include <algorithm>
#include <iterator>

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
    waiting_.push_back({c, order});
}

size_t ComponentStepList::PlaceWaiting(size_t at) {
    auto byOrder = [](const Slot& a, const Slot& b) { return a.order < b.order; };
    std::sort(waiting_.begin(), waiting_.end(), byOrder);
    // Placed before the running slot, a component's step waits for the next pass; after it, it
    // comes in this one.
    if (at != kNoSlot) {
        // With slots 1, 4, 9, order 4 running and 6, 2 waiting, one waiting order precedes 4, so
        // at moves from 1 to 2 in the merged 1, 2, 4, 6, 9. Run then goes on to 6.
        Slot running = slots_[at];
        at += static_cast<size_t>(std::lower_bound(waiting_.begin(), waiting_.end(), running, byOrder) -
                                  waiting_.begin());
    }
    std::vector<Slot> merged;
    merged.reserve(slots_.size() + waiting_.size());
    std::merge(slots_.begin(), slots_.end(), waiting_.begin(), waiting_.end(), std::back_inserter(merged),
               byOrder);
    slots_ = std::move(merged);
    waiting_.clear();
    return at;
}

void ComponentStepList::Remove(const Component* c, uint64_t order) {
    size_t p = Find(order);
    if (p < slots_.size() && slots_[p].component == c) {
        slots_[p].component = nullptr;
        holes_ = true;
        return;
    }
    // Not in a slot, so it may have been added and removed again before a merge.
    std::erase_if(waiting_, [c](const Slot& w) { return w.component == c; });
}

void ComponentStepList::Compact() {
    if (running_) return;
    if (!waiting_.empty()) PlaceWaiting(kNoSlot);
    if (!holes_) return;
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
    holes_ = false;
}

}  // namespace kestra
