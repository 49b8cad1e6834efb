// What the player chose on the way to a level: the mode (the mode selection screen), the level
// and the character (the level selection screen). A request travels with the scene load to the
// screen or level that follows (SceneManager arguments), its mode and level are recorded in the
// session when that scene loads (GameManager::TakeLevelRequest), and it is what the level
// controller sets up. A
// scenario's set-session makes the same request for the scene in play.
#pragma once

#include <string>

namespace kestra {

struct LevelRequest {
    std::string mode = "Default";  // a ModeTypes name
    int level = 1;                 // 1-based level within the mode
    int character = 0;             // index of the playable character ("Player")

    bool operator==(const LevelRequest&) const = default;
};

// The request the active scene was loaded with (or that a scenario gave it since); nullptr when
// its load carried none.
const LevelRequest* ActiveLevelRequest();

// Replaces the request of the scene in play, as if it had been loaded with it: a level set up
// afterwards (its first frame, a retry, the next level) plays it.
void SetActiveLevelRequest(const LevelRequest& request);

}  // namespace kestra
