// The one optional argument of an operation called by name: from a configured event, a
// delayed call or a script.
#pragma once

#include <string>
#include <variant>

#include "platform/core/Object.h"

namespace kestra {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, Text, Object };

using Arg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;

inline ArgKind KindOf(const Arg& a) {
    return static_cast<ArgKind>(a.index());
}
const char* ArgKindName(ArgKind k);

}  // namespace kestra
