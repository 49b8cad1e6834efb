/*
 * Runs the timed way to the next scene as a coroutine, and offers a direct load beside it. The
 * coroutine requests the ad, waits, starts the load and then polls it once per frame until it
 * fails, fills the bar or is done.
 */
#include "kit/screens/SceneLoadSequence.h"

#include <memory>

#include "kit/ads/Kestra_AdsManager.h"
#include "platform/content/SceneManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/time/AsyncOperation.h"
#include "platform/ui/Image.h"

namespace kestra {

// The request is taken by value so that it lives in the coroutine's frame; a reference could
// dangle after the first wait.
Routine LoadSceneWithProgress(SceneLoadRequest request) {
    Kestra_AdsManager::ShowInterstitial("Loading Screen");
    if (request.wait == LoadWait::RealTime)
        co_await RealSeconds(kLoadDelaySeconds);
    else
        co_await Seconds(kLoadDelaySeconds);
    const std::string name = ToString(request.next);
    Log::Info("Loading scene " + name + (request.what.empty() ? "" : ": " + request.what));
    std::shared_ptr<AsyncOperation> load = request.choice
                                               ? Engine::Get().scenes().LoadSceneAsync(name, *request.choice)
                                               : Engine::Get().scenes().LoadSceneAsync(name);
    // The bar follows the progress frame by frame until it counts as full; the scene then
    // activates by itself and replaces this one.
    while (true) {
        if (load->failed) {
            if (GameObject* screen = request.loadingScreen.Get()) screen->SetActive(false);
            co_return;
        }
        // Looked up anew each frame, as the bar may disappear between frames. Without a bar, only
        // isDone or a failure ends the loop.
        Image* bar = request.fillBar.Get();
        if (bar) {
            bar->SetFillAmount(load->progress);
            if (load->progress >= 0.9f) bar->SetFillAmount(1);
            if (bar->fillAmount >= 1) co_return;
        }
        if (load->isDone) co_return;
        co_await NextFrame();
    }
}

void LoadSceneByName(Scenes scene) {
    Engine::Get().scenes().LoadScene(ToString(scene));
}

}  // namespace kestra
