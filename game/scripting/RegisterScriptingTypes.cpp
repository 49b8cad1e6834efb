/*
 * Describes the scripting components and their record types to the shared Registry, pairing text
 * names with member pointers. The fields listed are the configurable ones; run-time state such as
 * TaskManager's completedTasks is left out. Events and delayed calls find methods by these names,
 * so a text changed here must also change wherever it is used.
 */
#include "game/RegisterGameTypes.h"
#include "game/scripting/EventsTrigger.h"
#include "game/scripting/InstantiateObject.h"
#include "game/scripting/ObjectInfo.h"
#include "game/scripting/ObjectRotator.h"
#include "game/scripting/PlayerTrigger.h"
#include "game/scripting/SpecialTask.h"
#include "game/scripting/TaskManager.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterScriptingTypes() {
    auto& reg = Registry::Get();
    reg.Record<SpecialTask>("SpecialTask")
        .Field("taskName", &SpecialTask::taskName)
        .Field("levelNo", &SpecialTask::levelNo)
        .Field("onTaskCompleted", &SpecialTask::onTaskCompleted);
    // The unnamed report comes first: an operation is found by its name, and a call without an
    // argument is what level events and delayed calls use.
    reg.Component<TaskManager>("TaskManager")
        .Field("specialTasks", &TaskManager::specialTasks)
        .Method("TaskComplete", static_cast<void (TaskManager::*)()>(&TaskManager::TaskComplete))
        .Method("TaskComplete",
                static_cast<void (TaskManager::*)(const std::string&)>(&TaskManager::TaskComplete))
        .Method("GameLoose", &TaskManager::GameLoose)
        .Method("PauseTimer", &TaskManager::PauseTimer)
        .Method("ResumeTimer", &TaskManager::ResumeTimer);

    // The trigger handlers are not listed as methods: they are overrides that need a Collider
    // argument.
    reg.Component<PlayerTrigger>("PlayerTrigger")
        .Field("PlayerTag", &PlayerTrigger::PlayerTag)
        .Field("afterEvent", &PlayerTrigger::afterEvent)
        .Field("onTriggerExitEvent", &PlayerTrigger::onTriggerExitEvent);
    reg.Component<EventsTrigger>("EventsTrigger")
        .Field("enableDelay", &EventsTrigger::enableDelay)
        .Field("enableEvent", &EventsTrigger::enableEvent)
        .Field("disableEvent", &EventsTrigger::disableEvent);

    // The element type of InstantiateObject's gameObjects, so its two fields describe one list
    // entry.
    reg.Record<ObjectInfo>("ObjectInfo")
        .Field("objectRef", &ObjectInfo::objectRef)
        .Field("spawnPoint", &ObjectInfo::spawnPoint);
    // "Complete" is the text that InstantiateObject::Instantiate passes to Invoke for its delayed
    // call.
    reg.Component<InstantiateObject>("InstantiateObject")
        .Field("onEnable", &InstantiateObject::onEnable)
        .Field("gameObjects", &InstantiateObject::gameObjects)
        .Field("onCompleteDelay", &InstantiateObject::onCompleteDelay)
        .Field("OnComplete", &InstantiateObject::OnComplete)
        .Method("Instantiate", &InstantiateObject::Instantiate)
        .Method("Complete", &InstantiateObject::Complete);

    // The numbers repeat the enumerator values; ObjectRotator::Update treats a value outside 0 to
    // 2 as X.
    reg.Enum<ObjectRotator::Axis>("ObjectRotator.Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    // rotateDegree and OriginalRotate stay out: one starts at 0 and Start reads the other from the
    // transform.
    reg.Component<ObjectRotator>("ObjectRotator")
        .Field("RotateAxis", &ObjectRotator::RotateAxis)
        .Field("RotarSpeed", &ObjectRotator::RotarSpeed);
}

}  // namespace kestra
