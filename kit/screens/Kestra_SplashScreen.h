// The first scene's component: puts time scale, audio pause and display sleep into a known
// state (the kit's start-up has brought the session up before), shows the privacy-consent panel on the very
// first launch (the preference "privacy" records that it was shown), and after WaitTime loads NextScene. Time
// spent on the consent panel counts against WaitTime.
#pragma once

#include "kit/session/Kestra_Base.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"

namespace kestra {

class Kestra_SplashScreen : public Component {
  public:
    static constexpr const char* kPrivacyKey = "privacy";

    Scenes NextScene = Scenes::MainMenu;
    float WaitTime = 3;
    Ref<GameObject> privacyPanel;

    void Start() override;

    // Opens the privacy-policy page ("privacyPolicyUrl" in the settings).
    void PrivacyPolicy();
    // The consent panel's continue control: the remaining wait, then NextScene.
    void LoadLevel();

    Routine StartGame();
    Routine WaitForPrivacy();
};

}  // namespace kestra
