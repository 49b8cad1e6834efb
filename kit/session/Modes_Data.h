// The saved progress of one game mode.
#pragma once

#include <string>
#include <utility>

namespace kestra {

struct Modes_Data {
    std::string ModeName;    // name of a ModeTypes value
    int TotalLevels = 0;     // levels the mode has
    int unlockedLevels = 1;  // levels 1..unlockedLevels are open; maintained by code
    bool locked = true;      // the mode cannot be chosen; maintained by code

    Modes_Data() = default;
    Modes_Data(std::string name, int levels, int unlocked, bool isLocked)
        : ModeName(std::move(name)), TotalLevels(levels), unlockedLevels(unlocked), locked(isLocked) {}

    bool operator==(const Modes_Data&) const = default;
};

}  // namespace kestra
