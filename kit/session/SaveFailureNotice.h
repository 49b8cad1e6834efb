// Tells the player when progress could not be saved: a strip across the top of the screen,
// above every canvas of the game, with the reason. It stays while saves keep failing and goes
// away at the first save that succeeds. Scripts reach its text as "Save Warning/Strip/Message".
#pragma once

#include <string>

namespace kestra {

struct SaveHealth {
    int failedSaves = 0;      // saves that failed in this run
    bool failing = false;     // the last save failed
    std::string lastProblem;  // why the last failed save failed
};

class SaveFailureNotice {
  public:
    static constexpr const char* kObjectName = "Save Warning";

    // The state of the running engine's saves.
    static SaveHealth& Health();
    // Records a failed save and shows (or updates) the strip.
    static void Failed(const std::string& problem);
    // Records a save that succeeded and hides the strip.
    static void Succeeded();
    // The text the strip shows for a problem.
    static std::string MessageFor(const std::string& problem);
};

}  // namespace kestra
