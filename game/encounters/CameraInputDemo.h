// The ride's encounter controller, next to the ride's path follower. A waypoint whose first
// child is tagged "Enemy" holds the ride: the enemy fires at HitPos and the follower pauses.
// While the ride is paused, the Up-arrow key releases it, and once the held enemy has lost its
// "Enemy" tag (it was shot) the controller writes "resumed" and resumes the ride 2.5 s later
// ("resume"). A waypoint without children forgets the held enemy.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace kestra {

class RidePathFollower;

class CameraInputDemo : public Component {
  public:
    Ref<Transform> HitPos;  // where enemies aim on the player

    // Wired to the follower's waypoint-reached event.
    void OnWaypointChange(int index);
    // Resumes the follower; also the delayed call "resume".
    void resume();

    Transform* heldEnemy() const { return Enemy.Get(); }

    void Start() override;
    void Update() override;

  private:
    RidePathFollower* Move();

    Ref<RidePathFollower> myMove;
    Ref<Transform> Enemy;  // the enemy holding the ride
};

}  // namespace kestra
