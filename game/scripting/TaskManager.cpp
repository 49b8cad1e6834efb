#include "game/scripting/TaskManager.h"

#include <algorithm>

#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

void TaskManager::Start() {
    controller = FindObjectOfType<Kestra_GameController>();
}

Kestra_GameController* TaskManager::Controller(const char* operation) {
    if (!controller) controller = FindObjectOfType<Kestra_GameController>();
    if (!controller)
        Log::Error(std::string("TaskManager.") + operation + " on '" + gameObject()->Path() +
                   "': no Kestra_GameController in the scene");
    return controller.Get();
}

void TaskManager::TaskComplete() {
    GameManager& session = GameManager::Instance();
    Kestra_GameController* c = Controller("TaskComplete");
    if (c && c->OutcomeStarted()) return;  // an ended level counts nothing more
    if (session.Objectives > 0) --session.Objectives;
    if (!c) return;
    c->OnLevelCheck(0);
    Log::Info("done");
}

void TaskManager::TaskComplete(const std::string& taskName) {
    if (std::find(completedTasks.begin(), completedTasks.end(), taskName) != completedTasks.end()) return;
    // A special task whose event reports its own name again would run itself without end.
    if (std::find(reporting_.begin(), reporting_.end(), taskName) != reporting_.end()) {
        Log::Warning("TaskManager: task '" + taskName + "' reported again by its own special task; ignored");
        return;
    }
    Kestra_GameController* c =
        controller.Get() ? controller.Get() : FindObjectOfType<Kestra_GameController>();
    int level = c ? c->SpecifyCurrentLevel() : GameManager::Instance().CurrentLevel;
    reporting_.push_back(taskName);
    // In array order: the first entry of this name for another level ends the report, uncounted.
    // Index access: an event may run anything, so no iterator is held across it.
    for (size_t i = 0; i < specialTasks.size(); ++i) {
        if (specialTasks[i].taskName != taskName) continue;
        if (specialTasks[i].levelNo != level) {
            std::erase(reporting_, taskName);
            return;
        }
        Event<> effect = specialTasks[i].onTaskCompleted;
        effect.Invoke();
    }
    std::erase(reporting_, taskName);
    completedTasks.push_back(taskName);
    TaskComplete();
}

void TaskManager::GameLoose(int reasonIndex) {
    GameManager& session = GameManager::Instance();
    if (session.GameStatus == GameManager::kLoose) {
        Log::Warning("Game loose being called multiple times !");
        return;
    }
    Log::Info(session.GameStatus.empty() ? std::string("none") : session.GameStatus);
    Kestra_GameController* c = Controller("GameLoose");
    if (c && c->OutcomeStarted()) return;  // a won level is not lost afterwards
    session.GameStatus = GameManager::kLoose;
    if (c) c->OnLevelCheck(reasonIndex);
}

void TaskManager::PauseTimer() {
    if (Kestra_GameController* c = Controller("PauseTimer")) c->TimerPaused = true;
}

void TaskManager::ResumeTimer() {
    if (Kestra_GameController* c = Controller("ResumeTimer")) c->TimerPaused = false;
}

}  // namespace kestra
