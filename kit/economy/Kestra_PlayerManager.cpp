#include "kit/economy/Kestra_PlayerManager.h"

#include <algorithm>
#include <memory>

#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"

namespace kestra {

std::unique_ptr<Kestra_PlayerManager>& Kestra_PlayerManager::Slot() {
    return EngineSingletonOf<std::unique_ptr<Kestra_PlayerManager>>();
}

Kestra_PlayerManager& Kestra_PlayerManager::Instance() {
    auto& slot = Slot();
    if (!slot) {
        slot = std::make_unique<Kestra_PlayerManager>();
        if (!GameManager::Instance().Initialized) GameManager::Instance().InitializeGame();
        slot->AdoptSavedList();
    }
    return *slot;
}

Kestra_PlayerManager* Kestra_PlayerManager::Existing() {
    return Slot().get();
}

void Kestra_PlayerManager::AdoptSavedList() {
    auto& record = SaveData::Instance();
    if (!record) return;
    if (!record->UnlockedPlayers) record->UnlockedPlayers = MakeSharedList<int>();
    UnlockedPlayers = record->UnlockedPlayers;
}

void Kestra_PlayerManager::UnlockPlayer(int player) {
    if (std::find(UnlockedPlayers->begin(), UnlockedPlayers->end(), player) == UnlockedPlayers->end())
        UnlockedPlayers->push_back(player);
    SavePlayersData();
}

void Kestra_PlayerManager::SavePlayersData() {
    if (auto& record = SaveData::Instance()) record->UnlockedPlayers = UnlockedPlayers;
    Kestra_SaveLoad::SaveProgress();
}

}  // namespace kestra
