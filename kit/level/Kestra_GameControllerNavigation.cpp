// Leaving the gameplay scene through the loading screen, and continuing a lost level.
#include <algorithm>
#include <string>

#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/time/AsyncOperation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kestra {

void Kestra_GameController::RetryLevel() {
    LoadThroughLoadingScreen(Engine::Get().scenes().activeSceneName(), CurrentRequest());
}

void Kestra_GameController::NextLevel() {
    if (currentLevel == PlayableLevels) return;
    LevelRequest next = CurrentRequest();
    ++next.level;
    LoadThroughLoadingScreen(ToString(NextScene), next);
}

void Kestra_GameController::MainMenu() {
    LoadThroughLoadingScreen(ToString(PreviousScene));
}

void Kestra_GameController::ModeSelection() {
    LoadThroughLoadingScreen(ToString(Scenes::ModeSelection));
}

LevelRequest Kestra_GameController::CurrentRequest() const {
    if (const LevelRequest* loaded = ActiveLevelRequest()) return *loaded;
    return request_;
}

void Kestra_GameController::LoadThroughLoadingScreen(const std::string& sceneName,
                                                     std::optional<LevelRequest> choice) {
    // One load at a time: a second press while the loading screen is up changes nothing.
    if (leaving_) return;
    leaving_ = true;
    // Leaving a won level's completion panel is where its interstitial may show.
    if (GameObject* complete = Game_Elements.LevelComplete.Get(); complete && complete->activeInHierarchy())
        ShowAd();
    if (GameObject* loading = Game_Elements.LoadingScreen.Get()) loading->SetActive(true);
    StartCoroutine(LevelStart(sceneName, std::move(choice)));
}

Routine Kestra_GameController::LevelStart(std::string levelName, std::optional<LevelRequest> choice) {
    co_await RealSeconds(3);
    std::shared_ptr<AsyncOperation> load = choice ? Engine::Get().scenes().LoadSceneAsync(levelName, *choice)
                                                  : Engine::Get().scenes().LoadSceneAsync(levelName);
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
    GameManager& session = GameManager::Instance();
    // An offer for a lost level, once per play (a rewarded video's reward calls it).
    if (!outcomeStarted_ || session.GameStatus != GameManager::kLoose) {
        Log::Warning("Revive: the level is not lost; nothing to revive");
        return;
    }
    if (revived_) {
        Log::Warning("Revive: this play was revived once already");
        return;
    }
    revived_ = true;
    // The loss sequence may still wait to show the failure panel: it is over now.
    if (outcomeRoutine_) StopCoroutine(outcomeRoutine_);
    outcomeRoutine_ = 0;
    session.GameStatus.clear();
    if (GameObject* failed = Game_Elements.LevelFailed.Get()) failed->SetActive(false);
    if (GameObject* reason = Game_Elements.ReasonObject.Get()) reason->SetActive(false);
    outcomeStarted_ = false;
    lossFrozen_ = false;
    ApplyHold();
    for (const Ref<GameObject>& loop : SFX_Elements.BGMusicLoops)
        if (GameObject* o = loop.Get()) o->SetActive(true);

    const Level_Data& level = *CurrentLevelData();
    if (isTimerEnabled) {
        // Out of time: some is given back, so that the level can still be won or lost.
        if (LevelTime <= 0) LevelTime = std::max(1.0f, level.ReviveSeconds);
        TimerPaused = false;
        ConvertTime();
        if (Text* label = Game_Elements.Timer_txt.Get()) label->SetText(time);
        InvokeRepeating("GameTimer", 1, 1);
    }
    Log::Info("Revive: level " + std::to_string(currentLevel) + " goes on" +
              (isTimerEnabled ? " with " + time + " left" : std::string()));
    // What was completed before the loss still counts: a level whose objectives are all done
    // is won now.
    if (session.Objectives <= 0) OnLevelCheck(0);
}

}  // namespace kestra
