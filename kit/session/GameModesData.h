// The gameplay scene's configuration of each mode and level: scenery, spawned items, tasks,
// time limit and reward bands. Authored with the scene; the game only reads it.
#pragma once

#include <string>
#include <vector>

#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_Base.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"

namespace kestra {

// One object spawned when the level is set up; nothing is spawned when Item is empty.
struct ItemSpawner {
    TemplateRef Item;
    Ref<Transform> SpawnPoint;  // position, rotation and parent of the spawned object
};

// One task of a level.
struct Objectives_Info {
    Ref<GameObject> FinishPoint;  // optional; deactivated when the task is completed
    std::string Instruction;      // shown while the task is current
};

// One reward band: whole percent of the time limit still left when the level is won, both
// bounds inclusive.
struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    InventoryItem RewardInfo;
};

struct Level_Data {
    Ref<GameObject> LevelObject;  // the path object the player rides along
    Ref<GameObject> Env;
    float MoveSpeed = 2;
    std::string levelObjective = "Level Objective";
    std::vector<ItemSpawner> Items;
    std::vector<Objectives_Info> Objectives;
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool GiveReward = false;
    std::vector<Reward_Data> RewardLevels;
    // Seconds a revive after the time ran out gives back, so that the level can still end.
    float ReviveSeconds = 15;
};

struct GameModesData {
    ModeTypes modeType = ModeTypes::Default;
    Ref<GameObject> modeObject;
    Ref<Transform> modeSpawnPoints;  // child n-1 is the start of level n
    Ref<GameObject> alertObject;     // optional; shown when this mode opens during play
    std::vector<Level_Data> levels;  // element n-1 is level n
};

}  // namespace kestra
