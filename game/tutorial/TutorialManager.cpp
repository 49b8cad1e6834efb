/*
 * Runs the steps as a chain: OnEnable numbers them and shows step 0, a completion report asks for
 * the following order, and an order that no step has ends the run. currentTutorial holds the place
 * between reports. The stored count decides whether a later activation runs again.
 */
#include "game/tutorial/TutorialManager.h"

#include "game/tutorial/Tutorial.h"
#include "platform/core/Log.h"
#include "platform/io/PreferenceStore.h"

namespace kestra {

void TutorialManager::OnEnable() {
    // With frequency 1, a missing count reads as 0 and the tutorial runs; after one completion 1
    // >= 1 stops it.
    if (Prefs::GetInt(tutorialName, 0) >= frequency) {
        gameObject()->SetActive(false);
        return;
    }
    tutorialsCompleted = false;
    for (size_t i = 0; i < tutorials.size(); ++i) {
        if (Tutorial* step = tutorials[i].Get()) {
            step->manager = this;
            step->order = static_cast<int>(i);
        }
    }
    SetNextTutorial(0);
}

void TutorialManager::Update() {
    if (Tutorial* step = currentTutorial.Get()) step->CheckIfHappening();
}

Tutorial* TutorialManager::GetTutorialByOrder(int order) const {
    for (const auto& t : tutorials)
        if (Tutorial* step = t.Get(); step && step->order == order) return step;
    return nullptr;
}

void TutorialManager::SetNextTutorial(int currentOrder) {
    if (Tutorial* shown = currentTutorial.Get()) shown->gameObject()->SetActive(false);
    currentTutorial = GetTutorialByOrder(currentOrder);
    if (Tutorial* next = currentTutorial.Get()) {
        next->gameObject()->SetActive(true);
    } else {
        CompletedAllTutorials();
    }
}

void TutorialManager::CompletedTutorial() {
    if (tutorialsCompleted) return;
    if (Tutorial* shown = currentTutorial.Get()) SetNextTutorial(shown->order + 1);
}

void TutorialManager::CompletedAllTutorials() {
    Log::Info("You Have Completed All Tutorials");
    int n = Prefs::GetInt(tutorialName, 0);
    Prefs::SetInt(tutorialName, n < 1 ? 1 : n + 1);
    // Set before the event, so a completion reported from inside afterEvent is ignored.
    tutorialsCompleted = true;
    afterEvent.Invoke();
}

}  // namespace kestra
