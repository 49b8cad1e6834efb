/*
 * Keeps the level request in the scene manager's arguments.
 */
#include "kit/session/LevelRequest.h"

#include <any>

#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"

namespace kestra {

const LevelRequest* ActiveLevelRequest() {
    // The pointer form of any_cast yields nullptr, without throwing, when the arguments are empty
    // or hold another type.
    return std::any_cast<LevelRequest>(&Engine::Get().scenes().arguments());
}

void SetActiveLevelRequest(const LevelRequest& request) {
    Engine::Get().scenes().SetArguments(request);
}

}  // namespace kestra
