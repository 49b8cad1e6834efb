/*
 * Registers the ride's follower and its encounter controller by name, and adds the ride content
 * checks in the same call. The cast on SetLookAt names the form that takes a GameObject.
 */
#include "game/RegisterGameTypes.h"
#include "game/combat/CameraLookAt.h"
#include "game/encounters/CameraInputDemo.h"
#include "game/encounters/RideContentChecks.h"
#include "game/encounters/RidePathFollower.h"
#include "platform/core/Registry.h"

namespace kestra {

void RegisterEncountersTypes() {
    AddRideContentChecks();
    auto& reg = Registry::Get();
    reg.Component<RidePathFollower>("RidePathFollower")
        .Base<PathFollower>()
        .Field("CameraLookAtTarget", &RidePathFollower::CameraLookAtTarget)
        .Field("Enemy", &RidePathFollower::Enemy)
        .Field("NextTarget", &RidePathFollower::NextTarget)
        .Method("SetLookAt",
                static_cast<void (RidePathFollower::*)(GameObject*)>(&RidePathFollower::SetLookAt));
    // CameraInputDemo::Update asks for its delayed call by the name "resume", so that string and
    // this one must stay the same.
    reg.Component<CameraInputDemo>("CameraInputDemo")
        .Field("HitPos", &CameraInputDemo::HitPos)
        .Method("OnWaypointChange", &CameraInputDemo::OnWaypointChange)
        .Method("resume", &CameraInputDemo::resume);
}

}  // namespace kestra
