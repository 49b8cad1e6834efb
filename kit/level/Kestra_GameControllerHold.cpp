// What the level waits for. The ride and the timer start only once the level's objective has
// been read (its panel closed with OK). The whole game (timer, ride, enemies) stands still while
// the pause menu is up, while a full-screen ad covers the screen, and while the failure panel
// waits for a revive; losing the window's focus opens the pause menu, and only Resume closes it.
// Escape and P pause a level in play; with the pause menu up they close its top panel, the
// menu itself last.
#include <string>

#include "kit/level/Kestra_GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/services/AdvertisingService.h"
#include "platform/services/ApplicationFocus.h"
#include "platform/ui/Button.h"

namespace kestra {

void Kestra_GameController::Update() {
    if (waitingForObjective_) {
        GameObject* panel = Game_Elements.ObjectivePanel.Get();
        if (!panel || !panel->activeInHierarchy()) {
            waitingForObjective_ = false;
            Log::Info("Level " + std::to_string(currentLevel) + ": objective read, the ride starts");
            StartRide();
        }
    }

    AdvertisingService* ads = Engine::Get().FindService<AdvertisingService>();
    const bool adUp = ads && ads->showing() != AdKind::None;
    if (adUp != adHold_) {
        adHold_ = adUp;
        ApplyHold();
    }

    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P)) BackKey();
}

void Kestra_GameController::ApplyHold() {
    const bool stop = menuPaused_ || adHold_ || lossFrozen_;
    Time::SetTimeScale(stop ? 0.0f : 1.0f);
    AudioListener::SetPause(menuPaused_ || adHold_);
}

void Kestra_GameController::PauseGame() {
    menuPaused_ = true;
    ApplyHold();
}

void Kestra_GameController::ResumeGame() {
    menuPaused_ = false;
    ApplyHold();
}

bool Kestra_GameController::Pausable() const {
    if (leaving_) return false;
    return tutorialRun_ || (levelReady_ && !outcomeStarted_);
}

void Kestra_GameController::OpenPauseMenu() {
    PauseGame();
    if (GameObject* menu = Game_Elements.PauseMenu.Get()) menu->SetActive(true);
}

void Kestra_GameController::ClosePauseMenu() {
    if (GameObject* menu = Game_Elements.PauseMenu.Get()) menu->SetActive(false);
    ResumeGame();
}

void Kestra_GameController::OnFocusChanged(bool focused) {
    if (focused || !Pausable()) return;
    if (!menuPaused_) {
        Log::Info("Focus lost: the game is paused");
        OpenPauseMenu();
    }
    // The pause is the pause menu's now: focus back leaves it up until Resume.
    Engine::Get().Service<ApplicationFocus>().KeepPaused();
}

void Kestra_GameController::BackKey() {
    GameObject* menu = Game_Elements.PauseMenu.Get();
    if (menu && menu->activeInHierarchy()) {
        // The top panel is the last open child of the menu with a Close button of its own.
        const auto& children = menu->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            GameObject* panel = (*it)->gameObject();
            if (!panel->activeSelf()) continue;
            for (Transform* part : panel->transform().children()) {
                GameObject* close = part->gameObject();
                auto* button = close->GetComponent<Button>();
                if (close->name == "Close" && close->activeSelf() && button && button->IsInteractable()) {
                    button->OnClick();
                    return;
                }
            }
        }
        ClosePauseMenu();
        return;
    }
    if (Pausable()) OpenPauseMenu();
}

}  // namespace kestra
