// Leaving the gameplay scene through the loading screen, and continuing a lost level.
#include <string>

#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/TimeState.h"
#include "platform/time/AsyncOperation.h"

namespace kestra {

void Kestra_GameController::RetryLevel() {
    LoadThroughLoadingScreen(Engine::Get().scenes().activeSceneName());
}

void Kestra_GameController::NextLevel() {
    if (currentLevel == PlayableLevels) return;
    ++GameManager::Instance().CurrentLevel;
    LoadThroughLoadingScreen(ToString(NextScene));
}

void Kestra_GameController::MainMenu() {
    LoadThroughLoadingScreen(ToString(PreviousScene));
}

void Kestra_GameController::ModeSelection() {
    LoadThroughLoadingScreen(ToString(Scenes::ModeSelection));
}

void Kestra_GameController::LoadThroughLoadingScreen(const std::string& sceneName) {
    // One load at a time: a second press while the loading screen is up changes nothing.
    if (leaving_) return;
    leaving_ = true;
    // Leaving a won level's completion panel is where its interstitial may show.
    if (GameObject* complete = Game_Elements.LevelComplete.Get(); complete && complete->activeInHierarchy())
        ShowAd();
    if (GameObject* loading = Game_Elements.LoadingScreen.Get()) loading->SetActive(true);
    StartCoroutine(LevelStart(sceneName));
}

Routine Kestra_GameController::LevelStart(std::string levelName) {
    co_await RealSeconds(3);
    std::shared_ptr<AsyncOperation> load = Engine::Get().scenes().LoadSceneAsync(levelName);
    while (load && !load->isDone) {
        if (Image* bar = Game_Elements.FillBar.Get())
            bar->SetFillAmount(load->progress >= 0.9f ? 1.0f : load->progress);
        co_await NextFrame();
    }
    if (!load || load->failed) {
        // No such scene (its error is logged): the player is not left on the loading screen.
        if (GameObject* loading = Game_Elements.LoadingScreen.Get()) loading->SetActive(false);
        leaving_ = false;
    }
}

void Kestra_GameController::Revive() {
    Time::SetTimeScale(1);
    GameManager::Instance().GameStatus.clear();
    if (GameObject* failed = Game_Elements.LevelFailed.Get()) failed->SetActive(false);
    outcomeStarted_ = false;
}

}  // namespace kestra
