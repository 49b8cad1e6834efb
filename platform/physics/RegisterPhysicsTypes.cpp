/*
 * Enters the colliders and the ride probe in the registry, each under a string name with the
 * members to be reached by name. What the colliders share is registered once on Collider; the
 * three shapes name it as their base and add only their own dimensions.
 */
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RideProbe.h"
#include "platform/physics/SphereCollider.h"

namespace kestra {

void RegisterPhysicsTypes() {
    Registry& r = Registry::Get();
    // The strings stand apart from the C++ identifiers: renaming a member leaves its string, and
    // whatever looks it up by that string, unchanged.
    r.Component<Collider>("Collider")
        .Field("center", &Collider::center)
        .Field("isTrigger", &Collider::isTrigger)
        .Field("continuous", &Collider::continuous)
        .Method("SetEnabled", &Collider::SetEnabled);
    r.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("size", &BoxCollider::size);
    r.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("radius", &SphereCollider::radius);
    r.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // The private record of the last hit stays unregistered, being state of the run rather than a
    // setting.
    r.Component<RideProbe>("RideProbe")
        .Field("rayLength", &RideProbe::rayLength)
        .Field("layerMask", &RideProbe::layerMask)
        .Field("onTriggerEntered", &RideProbe::onTriggerEntered)
        .Method("LogWaypoint", &RideProbe::LogWaypoint)
        .Method("LogPathEnd", &RideProbe::LogPathEnd);
}

}  // namespace kestra
