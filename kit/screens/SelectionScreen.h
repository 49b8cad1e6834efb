// What the mode and level selection screens share: the scenes before and after them, the
// loading screen and its bar, the layout (a list or a single panel), whether entries show their
// names and are made from a template, and the click sound; the steps they take alike: their
// first-frame reset, the back key, going back, and the road to the next scene carrying the
// player's choice.
#pragma once

#include <string>

#include "kit/screens/SceneLoadSequence.h"
#include "kit/session/Kestra_Base.h"
#include "kit/session/LevelRequest.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

namespace kestra {

class SelectionScreen : public Component {
  public:
    Scenes PreviousScene;
    Scenes NextScene;
    Ref<GameObject> LoadingScreen;
    Ref<Image> FillBar;
    ShowType selectedType = ShowType::list;
    Ref<GameObject> SinglePanel;
    Ref<GameObject> ListPanel;
    bool showName = true;
    bool dynamicList = true;
    Ref<AudioSource> ButtonClick;

    // On Android the back key (Escape) leads to PreviousScene; on the desktop Escape closes the
    // top panel (an ad, a message).
    void Update() override;
    void BackBtn();

  protected:
    SelectionScreen(Scenes previous, Scenes next) : PreviousScene(previous), NextScene(next) {}

    // The first frame's reset: an empty bar, time running, sound unpaused, no loading screen.
    void ResetForStart();
    // Shows the loading screen and loads NextScene through the load sequence, carrying `choice`
    // there; `what` names the choice in the log line.
    void LoadNextScene(LoadWait wait, std::string what, const LevelRequest& choice);
};

}  // namespace kestra
