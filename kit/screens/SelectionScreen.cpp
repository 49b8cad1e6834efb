/*
 * Implements the steps that the selection screens share. Both ways back load PreviousScene
 * directly, while the way forward packs the screen's references and the player's choice into a
 * request and hands it to the load coroutine.
 */
#include "kit/screens/SelectionScreen.h"

#include <utility>

#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/ui/UiQuery.h"

namespace kestra {

// Clears what an earlier scene may have left behind, such as a paused game; missing widgets are
// skipped.
void SelectionScreen::ResetForStart() {
    if (Image* bar = FillBar.Get()) bar->SetFillAmount(0);
    Time::SetTimeScale(1);
    AudioListener::SetPause(false);
    if (GameObject* screen = LoadingScreen.Get()) screen->SetActive(false);
}

void SelectionScreen::Update() {
    if (Application::IsAndroid() && Input::GetKey(KeyCode::Escape)) LoadSceneByName(PreviousScene);
    if (!Application::IsAndroid() && Input::GetKeyDown(KeyCode::Escape)) ui::CloseTopPanel();
}

void SelectionScreen::BackBtn() {
    LoadSceneByName(PreviousScene);
}

void SelectionScreen::LoadNextScene(LoadWait wait, std::string what, const LevelRequest& choice) {
    // Shown before the coroutine starts, so it covers the wait too. The request carries the same
    // reference, which lets a failed load hide it again.
    if (GameObject* screen = LoadingScreen.Get()) screen->SetActive(true);
    SceneLoadRequest request;
    request.next = NextScene;
    request.wait = wait;
    request.fillBar = FillBar;
    request.loadingScreen = LoadingScreen;
    request.what = std::move(what);
    request.choice = choice;
    StartCoroutine(LoadSceneWithProgress(std::move(request)));
}

}  // namespace kestra
