// The gameplay scene's relay through which the level's own objects report progress to the level
// controller: a task done, a task done under a name, the level lost for a reason, the level timer
// paused or resumed. Each task name counts once per load of the scene; a name can also run the
// side effects of the special tasks configured for the level being played.
#pragma once

#include <string>
#include <vector>

#include "game/scripting/SpecialTask.h"
#include "platform/core/Component.h"

namespace kestra {

class Kestra_GameController;

class TaskManager : public Component {
  public:
    std::vector<SpecialTask> specialTasks;
    Ref<Kestra_GameController> controller;    // the scene's level controller, found at start
    std::vector<std::string> completedTasks;  // names already counted in this load

    void Start() override;

    // One objective of the level is done.
    void TaskComplete();
    // The task with this name is done: counted once per load, and only when no special task of
    // this name belongs to another level (see the .cpp for the order rule).
    void TaskComplete(const std::string& taskName);
    // The level is lost for the reason with this index in the controller's loss reasons.
    void GameLoose(int reasonIndex);
    void PauseTimer();
    void ResumeTimer();

  private:
    // The stored controller; looked up again when a report comes before the first frame or the
    // stored one is gone. Logs an error naming the operation when the scene has none.
    Kestra_GameController* Controller(const char* operation);
    std::vector<std::string> reporting_;  // names whose special tasks are running now
};

}  // namespace kestra
