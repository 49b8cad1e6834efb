// What `kestra --validate` checks of the levels and modes the kit plays: each level of a level
// controller (its ride, speed, time limit, objectives and reward bands) and the mode manager's
// modes (level counts against the gameplay scene, and which modes a new game can ever open).
#pragma once

#include <string>
#include <vector>

namespace kestra {

class GameObject;
class Kestra_GameController;
class Transform;
struct GameModesData;
struct Level_Data;

// One configured level as the checks see it.
struct CheckedLevel {
    const GameModesData* mode = nullptr;
    const Level_Data* level = nullptr;
    int index = 0;      // entry of the mode's levels: the level number - 1
    std::string field;  // "Kestra_GameController.gameModes[0].levels[3]"
    std::string label;  // "Default level 4"
    // The path the level rides along, when LevelObject names one (not the mode's root, not the
    // controller); its children are the waypoints, in ride order.
    GameObject* ride = nullptr;
    std::vector<Transform*> waypoints;
    float length = 0;  // of the straight lines through the waypoints
};

std::vector<CheckedLevel> LevelsOf(const Kestra_GameController& controller);

// The lowest and highest ride speed a level may have.
inline constexpr float kMinMoveSpeed = 0.5f;
inline constexpr float kMaxMoveSpeed = 50;
// The shortest and longest time limit, in seconds.
inline constexpr int kMinTimeLimit = 10;
inline constexpr int kMaxTimeLimit = 3600;
inline constexpr int kMaxRewardAmount = 1000000;
inline constexpr int kMinWaypoints = 3;

void AddLevelContentChecks();

}  // namespace kestra
