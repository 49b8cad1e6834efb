// A list object that several owners hold at once: the save record and the manager that keeps
// the same entries change one list in place. Configured as a plain JSON array.
#pragma once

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

template <class T>
struct Codec<std::shared_ptr<std::vector<T>>> {
    static void Decode(const Value& v, std::shared_ptr<std::vector<T>>& out, DecodeContext& ctx) {
        if (!out) out = std::make_shared<std::vector<T>>();
        Codec<std::vector<T>>::Decode(v, *out, ctx);
    }
    static std::string Describe() { return Codec<std::vector<T>>::Describe(); }
};

}  // namespace kestra
