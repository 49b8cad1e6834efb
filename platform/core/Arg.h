// The one optional argument of an operation called by name: from a configured event, a
// delayed call or a script.
#pragma once

#include <string>
#include <type_traits>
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

// The kind of argument that carries a C++ value of type T (an operation's parameter, an event's
// payload): enumerations travel as their number, anything else that is not a number, a truth
// value or a text is a scene object or one of its components.
template <class T>
inline constexpr ArgKind kArgKindOf = std::is_same_v<T, bool>                        ? ArgKind::Bool
                                      : (std::is_integral_v<T> || std::is_enum_v<T>) ? ArgKind::Int
                                      : std::is_floating_point_v<T>                  ? ArgKind::Float
                                      : std::is_convertible_v<T, std::string>        ? ArgKind::Text
                                                                                     : ArgKind::Object;

}  // namespace kestra
