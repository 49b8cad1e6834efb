// The enumerations the game addresses by name, with exact text <-> value conversion. A value's
// name is used as text: a Scenes name is the scene to load, a ModeTypes name is a mode's name,
// an Items name is the inventory key. Comparisons are exact, case included.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The value names of an enumeration, in value order (value i has name i; every enumeration
// here numbers its values 0, 1, 2, ...).
template <class E>
struct EnumNames;

#define KESTRA_ENUM_NAMES(E, ...)                                                            \
    template <>                                                                              \
    struct EnumNames<E> {                                                                    \
        static constexpr const char* kTypeName = #E;                                         \
        static constexpr std::array kNames = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

KESTRA_ENUM_NAMES(Scenes, "SplashScreen", "MainMenu", "ModeSelection", "LevelSelection", "PlayerSelection",
                  "GamePlay");
KESTRA_ENUM_NAMES(ModeTypes, "Default", "Endless", "Simulator");
KESTRA_ENUM_NAMES(Items, "Coins", "Gems", "Bullet", "Rifle", "Armor", "nitro");
KESTRA_ENUM_NAMES(RequiredType, "Level", "Coins", "Gems");
KESTRA_ENUM_NAMES(RewardTypes, "Coins", "Gems");
KESTRA_ENUM_NAMES(currecytype, "coins", "gems");
KESTRA_ENUM_NAMES(ShowType, "list", "single");
KESTRA_ENUM_NAMES(AnchorPresets, "TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "BottomLeft", "BottonCenter", "BottomRight", "BottomStretch",
                  "VertStretchLeft", "VertStretchRight", "VertStretchCenter", "HorStretchTop",
                  "HorStretchMiddle", "HorStretchBottom", "StretchAll");
KESTRA_ENUM_NAMES(PivotPresets, "TopLeft", "TopCenter", "TopRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "BottomLeft", "BottomCenter", "BottomRight");

#undef KESTRA_ENUM_NAMES

// The name of a value; empty for a value outside the enumeration (for example an item number
// read from a save file that this build does not know).
template <class E>
std::string ToString(E value) {
    auto i = static_cast<int64_t>(value);
    const auto& names = EnumNames<E>::kNames;
    if (i < 0 || i >= static_cast<int64_t>(names.size())) return {};
    return std::string(names[static_cast<size_t>(i)]);
}

// The value with exactly this name (case included); none otherwise.
template <class E>
std::optional<E> EnumFromString(std::string_view name) {
    const auto& names = EnumNames<E>::kNames;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(static_cast<int32_t>(i));
    return std::nullopt;
}

// Name/value pairs for the type registry.
template <class E>
std::vector<std::pair<std::string, int>> EnumTable() {
    std::vector<std::pair<std::string, int>> out;
    const auto& names = EnumNames<E>::kNames;
    for (size_t i = 0; i < names.size(); ++i) out.emplace_back(std::string(names[i]), static_cast<int>(i));
    return out;
}

}  // namespace kestra
