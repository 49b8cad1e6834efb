// The enumerations the game addresses by name, with exact text <-> value conversion. A value's
// name is used as text: a Scenes name is the scene to load, a ModeTypes name is a mode's name,
// an Items name is the inventory key. Comparisons are exact, case included.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace kestra {

enum class Scenes : int32_t {
    SplashScreen = 0,
    MainMenu = 1,
    ModeSelection = 2,
    LevelSelection = 3,
    PlayerSelection = 4,
    GamePlay = 5
};
enum class ModeTypes : int32_t { Default = 0, Endless = 1, Simulator = 2 };
enum class Items : int32_t { Coins = 0, Gems = 1, Bullet = 2, Rifle = 3, Armor = 4, nitro = 5 };
enum class RequiredType : int32_t { Level = 0, Coins = 1, Gems = 2 };
// Its names equal the first two Items names; reward code relies on that.
enum class RewardTypes : int32_t { Coins = 0, Gems = 1 };
enum class currecytype : int32_t { coins = 0, gems = 1 };
enum class ShowType : int32_t { list = 0, single = 1 };
enum class AnchorPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottonCenter = 7,
    BottomRight = 8,
    BottomStretch = 9,
    VertStretchLeft = 10,
    VertStretchRight = 11,
    VertStretchCenter = 12,
    HorStretchTop = 13,
    HorStretchMiddle = 14,
    HorStretchBottom = 15,
    StretchAll = 16
};
enum class PivotPresets : int32_t {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

// Every name of these enumerations is written once, in their tables of the type registry
// (RegisterSessionEnums); content, the save file, logs and the conversions below all read them
// there.
namespace detail {
const std::string* RegisteredEnumName(std::type_index type, int value);
std::optional<int> RegisteredEnumValue(std::type_index type, std::string_view name);
}  // namespace detail

// The name of a value; empty for a value outside the enumeration (for example an item number
// read from a save file that this build does not know).
template <class E>
std::string ToString(E value) {
    const std::string* name = detail::RegisteredEnumName(typeid(E), static_cast<int>(value));
    return name ? *name : std::string();
}

// The value with exactly this name (case included); none otherwise.
template <class E>
std::optional<E> EnumFromString(std::string_view name) {
    if (auto value = detail::RegisteredEnumValue(typeid(E), name)) return static_cast<E>(*value);
    return std::nullopt;
}

}  // namespace kestra
