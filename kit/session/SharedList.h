// A list object that several owners hold at once: the save record and the manager that keeps
// the same entries change one list in place. Configured as a plain JSON array.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Codec.h"

namespace kestra {

template <class T>
using SharedList = std::shared_ptr<std::vector<T>>;

template <class T>
SharedList<T> MakeSharedList(std::vector<T> entries = {}) {
    return std::make_shared<std::vector<T>>(std::move(entries));
}

// Entries a manager's list keeps room for, so that refilling it in place never moves them.
inline constexpr size_t kStableListRoom = 64;

// Makes `stable` hold what `source` holds, then has `source` share `stable`. The list object that
// callers reach through `stable` stays the same one across re-reads and resets, and its entries
// stay where they are (room is kept for kStableListRoom of them): a pointer taken from a look-up
// before still points at the entry now in that place. A null `source` empties the list.
template <class T>
void AdoptInto(std::shared_ptr<std::vector<T>>& stable, std::shared_ptr<std::vector<T>>& source) {
    if (!stable) stable = std::make_shared<std::vector<T>>();
    if (stable->capacity() < kStableListRoom) stable->reserve(kStableListRoom);
    if (source == stable) return;
    if (source) {
        const size_t common = std::min(stable->size(), source->size());
        for (size_t i = 0; i < common; ++i) (*stable)[i] = (*source)[i];
        if (source->size() < stable->size())
            stable->erase(stable->begin() + static_cast<std::ptrdiff_t>(common), stable->end());
        else
            stable->insert(stable->end(), source->begin() + static_cast<std::ptrdiff_t>(common),
                           source->end());
    } else {
        stable->clear();
    }
    source = stable;
}

template <class T>
struct Codec<std::shared_ptr<std::vector<T>>> {
    static void Decode(const Value& v, std::shared_ptr<std::vector<T>>& out, DecodeContext& ctx) {
        if (!out) out = std::make_shared<std::vector<T>>();
        Codec<std::vector<T>>::Decode(v, *out, ctx);
    }
    static std::string Describe() { return Codec<std::vector<T>>::Describe(); }
};

}  // namespace kestra
