/*
 * Describes the session's enumerations, records and components to the type registry, so that names
 * in content and in the save file lead to values and members. The enumeration tables are entered
 * first, then the records and the two components. The tables also answer the name conversions of
 * Kestra_Base, and the schemas of Modes_Data and InventoryItem decide which fields a save entry
 * has. A conversion or a save that finds its type missing calls these functions itself, so they
 * may run ahead of the kit's start-up.
 */
#include "kit/RegisterKitTypes.h"
#include "kit/session/GameModesData.h"
#include "kit/session/GunHandling.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/Modes_Data.h"
#include "kit/session/SessionStarter.h"
#include "platform/core/Registry.h"

namespace kestra {

// Can run twice: a name conversion may call it alone before RegisterSessionTypes calls it again,
// so repeating it has to stay harmless. The rows repeat the enumerators by hand; one left out here
// converts to an empty name.
void RegisterSessionEnums() {
    auto& reg = Registry::Get();
    reg.Enum<Scenes>("Scenes", {{"SplashScreen", 0},
                                {"MainMenu", 1},
                                {"ModeSelection", 2},
                                {"LevelSelection", 3},
                                {"PlayerSelection", 4},
                                {"GamePlay", 5}});
    reg.Enum<ModeTypes>("ModeTypes", {{"Default", 0}, {"Endless", 1}, {"Simulator", 2}});
    // Inventory entries are saved by number, so a number already in use must keep its item; a new
    // kind takes a new number.
    reg.Enum<Items>("Items",
                    {{"Coins", 0}, {"Gems", 1}, {"Bullet", 2}, {"Rifle", 3}, {"Armor", 4}, {"nitro", 5}});
    reg.Enum<RequiredType>("RequiredType", {{"Level", 0}, {"Coins", 1}, {"Gems", 2}});
    reg.Enum<RewardTypes>("RewardTypes", {{"Coins", 0}, {"Gems", 1}});
    // Lower case, unlike Items and RewardTypes: as comparisons are exact, "gems" from this table
    // finds no Items value, while "Gems" does.
    reg.Enum<currecytype>("currecytype", {{"coins", 0}, {"gems", 1}});
    reg.Enum<ShowType>("ShowType", {{"list", 0}, {"single", 1}});
    // "BottonCenter" is the enumerator's own spelling and differs from "BottomCenter" in
    // PivotPresets; text must match the table it is looked up in.
    reg.Enum<AnchorPresets>("AnchorPresets", {{"TopLeft", 0},
                                              {"TopCenter", 1},
                                              {"TopRight", 2},
                                              {"MiddleLeft", 3},
                                              {"MiddleCenter", 4},
                                              {"MiddleRight", 5},
                                              {"BottomLeft", 6},
                                              {"BottonCenter", 7},
                                              {"BottomRight", 8},
                                              {"BottomStretch", 9},
                                              {"VertStretchLeft", 10},
                                              {"VertStretchRight", 11},
                                              {"VertStretchCenter", 12},
                                              {"HorStretchTop", 13},
                                              {"HorStretchMiddle", 14},
                                              {"HorStretchBottom", 15},
                                              {"StretchAll", 16}});
    reg.Enum<PivotPresets>("PivotPresets", {{"TopLeft", 0},
                                            {"TopCenter", 1},
                                            {"TopRight", 2},
                                            {"MiddleLeft", 3},
                                            {"MiddleCenter", 4},
                                            {"MiddleRight", 5},
                                            {"BottomLeft", 6},
                                            {"BottomCenter", 7},
                                            {"BottomRight", 8}});
}

void RegisterSessionTypes() {
    RegisterSessionEnums();
    auto& reg = Registry::Get();
    // The save file writes these fields, and its digest is taken over that text. Adding, renaming
    // or dropping one makes the digest of an existing save with mode entries differ, and loading
    // then resets the progress. A field absent from a file keeps the member's default.
    reg.Record<Modes_Data>("Modes_Data")
        .Field("ModeName", &Modes_Data::ModeName)
        .Field("TotalLevels", &Modes_Data::TotalLevels)
        .Field("unlockedLevels", &Modes_Data::unlockedLevels)
        .Field("locked", &Modes_Data::locked);
    // Serves both the save file's inventory and the reward inside Reward_Data, so a change made
    // for rewards alters the saved text too.
    reg.Record<InventoryItem>("InventoryItem")
        .Field("item", &InventoryItem::item)
        .Amount("Amount", &InventoryItem::Amount);
    reg.Record<ItemSpawner>("ItemSpawner")
        .Field("Item", &ItemSpawner::Item)
        .Field("SpawnPoint", &ItemSpawner::SpawnPoint);
    reg.Record<Objectives_Info>("Objectives_Info")
        .Field("FinishPoint", &Objectives_Info::FinishPoint)
        .Field("Instruction", &Objectives_Info::Instruction);
    reg.Record<Reward_Data>("Reward_Data")
        .Field("MinTime", &Reward_Data::MinTime)
        .Field("MaxTime", &Reward_Data::MaxTime)
        .Field("RewardInfo", &Reward_Data::RewardInfo);
    // "Items" here is the level's list of ItemSpawner entries, not the enumeration registered
    // under the same name.
    reg.Record<Level_Data>("Level_Data")
        .Field("LevelObject", &Level_Data::LevelObject)
        .Field("Env", &Level_Data::Env)
        .Field("MoveSpeed", &Level_Data::MoveSpeed)
        .Field("levelObjective", &Level_Data::levelObjective)
        .Field("Items", &Level_Data::Items)
        .Field("Objectives", &Level_Data::Objectives)
        .Field("isTimeBased", &Level_Data::isTimeBased)
        .Field("Minutes", &Level_Data::Minutes)
        .Field("Seconds", &Level_Data::Seconds)
        .Field("GiveReward", &Level_Data::GiveReward)
        .Field("RewardLevels", &Level_Data::RewardLevels)
        .Field("ReviveSeconds", &Level_Data::ReviveSeconds);
    reg.Record<GameModesData>("GameModesData")
        .Field("modeType", &GameModesData::modeType)
        .Field("modeObject", &GameModesData::modeObject)
        .Field("modeSpawnPoints", &GameModesData::modeSpawnPoints)
        .Field("alertObject", &GameModesData::alertObject)
        .Field("levels", &GameModesData::levels);

    // Registered without fields, so its schema offers no member to set.
    reg.Component<SessionStarter>("SessionStarter");
    reg.Component<GunHandling>("GunHandling")
        .Field("bulletSpeed", &GunHandling::bulletSpeed)
        .Field("spread", &GunHandling::spread)
        .Field("sway", &GunHandling::sway)
        .Field("swayRate", &GunHandling::swayRate)
        .Field("roundScale", &GunHandling::roundScale);
}

}  // namespace kestra
