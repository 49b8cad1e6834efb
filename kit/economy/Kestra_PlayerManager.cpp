#include "kit/economy/Kestra_PlayerManager.h"

#include <algorithm>

#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "kit/session/Kestra_SaveLoad.h"

namespace kestra {

// The manager is the running engine's own singleton of its type, as the session is.
Kestra_PlayerManager& Kestra_PlayerManager::Instance() {
    if (Kestra_PlayerManager* existing = Existing()) return *existing;
    Kestra_PlayerManager& made = EngineSingletonOf<Kestra_PlayerManager>();
    // Before the session has begun it keeps its own list; the kit's start-up hands it the record's.
    if (GameManager::Instance().Initialized) made.AdoptSavedList();
    return made;
}

Kestra_PlayerManager* Kestra_PlayerManager::Existing() {
    return ExistingEngineSingletonOf<Kestra_PlayerManager>();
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
