#include "kit/RegisterKitTypes.h"
#include "kit/session/GameModesData.h"
#include "kit/session/InventoryItem.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/Modes_Data.h"
#include "kit/session/SessionStarter.h"
#include "platform/core/Registry.h"

namespace kestra {

namespace {
template <class E>
void RegisterEnum(Registry& reg) {
    reg.Enum<E>(EnumNames<E>::kTypeName, EnumTable<E>());
}
}  // namespace

void RegisterSessionTypes() {
    auto& reg = Registry::Get();
    RegisterEnum<Scenes>(reg);
    RegisterEnum<ModeTypes>(reg);
    RegisterEnum<Items>(reg);
    RegisterEnum<RequiredType>(reg);
    RegisterEnum<RewardTypes>(reg);
    RegisterEnum<currecytype>(reg);
    RegisterEnum<ShowType>(reg);
    RegisterEnum<AnchorPresets>(reg);
    RegisterEnum<PivotPresets>(reg);

    reg.Record<Modes_Data>("Modes_Data")
        .Field("ModeName", &Modes_Data::ModeName)
        .Field("TotalLevels", &Modes_Data::TotalLevels)
        .Field("unlockedLevels", &Modes_Data::unlockedLevels)
        .Field("locked", &Modes_Data::locked);
    reg.Record<InventoryItem>("InventoryItem")
        .Field("item", &InventoryItem::item)
        .Field("Amount", &InventoryItem::Amount);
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
        .Field("RewardLevels", &Level_Data::RewardLevels);
    reg.Record<GameModesData>("GameModesData")
        .Field("modeType", &GameModesData::modeType)
        .Field("modeObject", &GameModesData::modeObject)
        .Field("modeSpawnPoints", &GameModesData::modeSpawnPoints)
        .Field("alertObject", &GameModesData::alertObject)
        .Field("levels", &GameModesData::levels);

    reg.Component<SessionStarter>("SessionStarter");
}

}  // namespace kestra
