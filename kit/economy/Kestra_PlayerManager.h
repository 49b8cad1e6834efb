// The roster of unlocked playable characters (indices into the player selection screen's list),
// kept in the save record. A plain object made on first use.
#pragma once

#include "kit/session/SharedList.h"

namespace kestra {

class Kestra_PlayerManager {
  public:
    // In unlock order, without duplicates; after initialization the save record's list.
    SharedList<int> UnlockedPlayers = MakeSharedList<int>();

    // The manager, created and initialized on first access.
    static Kestra_PlayerManager& Instance();
    // The manager when it was already created; nullptr otherwise (nothing is created).
    static Kestra_PlayerManager* Existing();

    // Adds the index when it is not yet in the list, then saves (in both cases).
    void UnlockPlayer(int player);
    // Stores the list into the current save record and saves the file.
    void SavePlayersData();
    // Takes the current save record's list again (after a progress reset).
    void AdoptSavedList();
};

}  // namespace kestra
