// The road out of a selection screen: an interstitial, a wait, then an asynchronous load of the
// next scene whose progress fills the loading bar (0.9 counts as full, as the load holds there
// until it activates). A load that cannot start is reported and hides the loading screen again,
// so that the player is not left under it.
#pragma once

#include <optional>
#include <string>

#include "kit/session/Kestra_Base.h"
#include "kit/session/LevelRequest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace kestra {

class Image;

enum class LoadWait { GameTime, RealTime };

struct SceneLoadRequest {
    Scenes next = Scenes::MainMenu;
    LoadWait wait = LoadWait::GameTime;
    Ref<Image> fillBar;
    Ref<GameObject> loadingScreen;
    std::string what;                    // the player's choice, for the log line ("mode Default, level 2")
    std::optional<LevelRequest> choice;  // carried by the load to the next scene
};

// Seconds between the interstitial request and the start of the load.
inline constexpr double kLoadDelaySeconds = 3;

Routine LoadSceneWithProgress(SceneLoadRequest request);

// The scene's name, loaded at once (going back needs no loading screen).
void LoadSceneByName(Scenes scene);

}  // namespace kestra
