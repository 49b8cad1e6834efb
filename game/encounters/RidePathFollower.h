// The player's ride: the path follower with what the game adds to it. Passing a waypoint points
// the camera at the content of the next one (the next waypoint itself when it holds nothing),
// unless the ride is held for an enemy; a resume after a hold turns the camera to what lies
// ahead; the end of a one-way ride drops the movement, writes "Completed" and completes one task
// of the level. Looking at an enemy sets the speed value to 5, anything else to 3; the running
// movement keeps its speed until the follower builds its movement again.
#pragma once

#include "platform/core/Transform.h"
#include "platform/motion/PathFollower.h"

namespace kestra {

class CameraLookAt;

class RidePathFollower : public PathFollower {
  public:
    Ref<CameraLookAt> CameraLookAtTarget;  // found at start-up
    bool Enemy = false;                    // hold flag: the ride is stopped for an enemy
    Ref<Transform> NextTarget;             // what the camera looks at once the ride moves on

    void SetLookAt(Transform* t);
    // The same, for configured events that pass a scene object.
    void SetLookAt(GameObject* t);

    void Start() override;

  protected:
    void OnWaypointReached(int index) override;
    void OnResume() override;
    void OnPathEnd() override;
};

}  // namespace kestra
