// A step tutorial: each time its object is activated it runs, unless it has already been
// completed `frequency` times (counted in the preference store under `tutorialName`), in which
// case it deactivates its object. A run shows the steps one at a time in list order; when the
// last is done it writes "You Have Completed All Tutorials", raises the count and runs
// `afterEvent`.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace kestra {

class Tutorial;

class TutorialManager : public Component {
  public:
    std::string tutorialName;
    int frequency = 1;
    std::vector<Ref<Tutorial>> tutorials;
    Ref<Tutorial> currentTutorial;  // the step being shown, or none
    Event<> afterEvent;
    bool tutorialsCompleted = false;

    // The step being shown is done: shows the next one (whichever step reported it).
    void CompletedTutorial();
    // Hides the step being shown and shows the first step with this order, or finishes.
    void SetNextTutorial(int currentOrder);
    void CompletedAllTutorials();
    Tutorial* GetTutorialByOrder(int order) const;

    void OnEnable() override;
    void Update() override;
};

}  // namespace kestra
