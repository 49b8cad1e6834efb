#include "game/encounters/RidePathFollower.h"

#include "game/combat/CameraLookAt.h"
#include "game/scripting/TaskManager.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"

namespace kestra {

namespace {
constexpr float kEnemySpeed = 5;
constexpr float kLookAheadSpeed = 3;
}  // namespace

void RidePathFollower::Start() {
    CameraLookAtTarget = FindObjectOfType<CameraLookAt>();
    if (!CameraLookAtTarget.Get())
        Log::Warning("RidePathFollower on " + gameObject()->name + ": the scene has no CameraLookAt");
    PathFollower::Start();
}

void RidePathFollower::SetLookAt(Transform* t) {
    bool enemy = t && t->gameObject() && t->gameObject()->CompareTag("Enemy");
    SetSpeed(enemy ? kEnemySpeed : kLookAheadSpeed);
    // A ride started by another component's first frame can pass its first waypoint before this
    // follower's own start-up has run.
    if (!CameraLookAtTarget.Get()) CameraLookAtTarget = FindObjectOfType<CameraLookAt>();
    if (CameraLookAt* camera = CameraLookAtTarget.Get()) camera->UpdateEndTransform(t);
}

void RidePathFollower::SetLookAt(GameObject* t) {
    SetLookAt(t ? &t->transform() : nullptr);
}

void RidePathFollower::OnWaypointReached(int index) {
    Transform* next = GetWaypoint(index + 1);
    if (!next) return;  // the last waypoint: nothing lies ahead, the camera keeps its target
    NextTarget = next->childCount() > 0 ? next->GetChild(0) : next;
    if (!Enemy) SetLookAt(NextTarget.Get());
}

void RidePathFollower::OnResume() {
    if (!Enemy) return;
    Enemy = false;
    SetLookAt(NextTarget.Get());
}

void RidePathFollower::OnPathEnd() {
    if (!IsFinished()) return;  // a looping ride goes round again and completes nothing
    Stop();
    Log::Info("Completed");
    if (TaskManager* tasks = FindObjectOfType<TaskManager>()) {
        tasks->TaskComplete();
    } else {
        Log::Warning("RidePathFollower on " + gameObject()->name +
                     ": the ride is over but the scene has no TaskManager to count it");
    }
}

}  // namespace kestra
