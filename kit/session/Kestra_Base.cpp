#include "kit/session/Kestra_Base.h"

#include <stdexcept>

#include "kit/RegisterKitTypes.h"
#include "platform/core/Registry.h"

namespace kestra::detail {

namespace {

// The table of one of the kit's enumerations. Conversions may come before the kit's types are
// registered (a tool, a test of a record), so the tables register themselves when missing.
const EnumSchema& TableOf(std::type_index type) {
    if (const EnumSchema* e = Registry::Get().FindEnum(type)) return *e;
    RegisterSessionEnums();
    if (const EnumSchema* e = Registry::Get().FindEnum(type)) return *e;
    throw std::logic_error(std::string("enumeration ") + type.name() + " has no table in the type registry");
}

}  // namespace

const std::string* RegisteredEnumName(std::type_index type, int value) {
    return TableOf(type).NameOf(value);
}

std::optional<int> RegisteredEnumValue(std::type_index type, std::string_view name) {
    const int* value = TableOf(type).ValueOf(name);
    return value ? std::optional<int>(*value) : std::nullopt;
}

}  // namespace kestra::detail
