/*
 * Holds the splash for WaitTime seconds and then loads NextScene. When the privacy key isn't
 * stored yet, the panel comes first: LoadLevel hides it and starts StartGame, while WaitForPrivacy
 * has been taking the time spent on the panel off WaitTime.
 */
#include "kit/screens/Kestra_SplashScreen.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/io/PreferenceStore.h"
#include "platform/services/Application.h"

namespace kestra {

void Kestra_SplashScreen::Start() {
    Application::SetSleepTimeout(-1);
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    if (Prefs::HasKey(kPrivacyKey)) {
        StartCoroutine(StartGame());
        return;
    }
    if (GameObject* panel = privacyPanel.Get()) {
        panel->SetActive(true);
        StartCoroutine(WaitForPrivacy());
    } else {
        // Without a panel there is nothing to wait for: the splash goes on as on later launches.
        Log::Error("Kestra_SplashScreen on '" + gameObject()->name + "' has no privacyPanel");
        StartCoroutine(StartGame());
    }
    Prefs::SetInt(kPrivacyKey, 1);
}

void Kestra_SplashScreen::PrivacyPolicy() {
    Application::OpenURL(Engine::Get().content().Setting("privacyPolicyUrl"));
}

void Kestra_SplashScreen::LoadLevel() {
    // Hiding the panel is also what ends WaitForPrivacy.
    if (GameObject* panel = privacyPanel.Get()) panel->SetActive(false);
    StartCoroutine(StartGame());
}

Routine Kestra_SplashScreen::StartGame() {
    const float wait = WaitTime;
    // WaitTime may have gone below zero while the panel was up; the scene then loads without a
    // wait.
    if (wait > 0) co_await Seconds(wait);
    Engine::Get().scenes().LoadScene(ToString(NextScene));
}

Routine Kestra_SplashScreen::WaitForPrivacy() {
    while (true) {
        GameObject* panel = privacyPanel.Get();
        if (!panel || !panel->activeSelf()) co_return;
        // With WaitTime at 3, two seconds on the panel leave a wait of 1.
        WaitTime -= Time::deltaTime();
        co_await NextFrame();
    }
}

}  // namespace kestra
