/*
 * Initializes the game session on start unless it is already marked as initialized.
 */
#include "kit/session/SessionStarter.h"

#include "kit/session/GameManager.h"

namespace kestra {

void SessionStarter::Start() {
    GameManager& session = GameManager::Instance();
    if (!session.Initialized) session.InitializeGame();
}

}  // namespace kestra
