// A demonstration of the engine layer on a moving rider: casts a ray forward every frame and
// writes to the log what it hits whenever that changes, every trigger entered or left and
// every contact, and (wired to a path follower's events) each waypoint reached.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/physics/Physics.h"

namespace kestra {

class RideProbe : public Component {
  public:
    float rayLength = 200;
    int layerMask = Physics::AllLayers;
    // Run when the rider enters a trigger volume.
    Event<> onTriggerEntered;

    void LogWaypoint(int index);
    void LogPathEnd();

    void Update() override;
    void OnCollisionEnter(const Collision& c) override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

  private:
    bool seenAny_ = false;
    Ref<Collider> lastHit_;
};

}  // namespace kestra
