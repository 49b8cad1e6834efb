/*
 * Turns a ray cast each frame and the physics callbacks into log lines. Update remembers the last
 * result and stays quiet while it is the same, whereas the contact and trigger handlers log every
 * call.
 */
#include "platform/physics/RideProbe.h"

#include <cstdio>

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace kestra {

void RideProbe::LogWaypoint(int index) {
    Log::Info("RideProbe: waypoint " + std::to_string(index) + " reached");
}

void RideProbe::LogPathEnd() {
    Log::Info("RideProbe: end of path");
}

void RideProbe::Update() {
    Transform* t = transform();
    auto hit = Physics::Raycast(t->position(), t->forward(), rayLength, layerMask);
    Collider* now = hit ? hit->collider : nullptr;
    // Without seenAny_ a first ray that hits nothing would equal the empty lastHit_ and go
    // unlogged. A changed distance to the same collider is not logged.
    if (seenAny_ && now == lastHit_.Get()) return;
    seenAny_ = true;
    lastHit_ = now;
    if (!hit) {
        Log::Info("RideProbe: ray hits nothing");
        return;
    }
    char distance[32];
    std::snprintf(distance, sizeof distance, "%.1f", hit->distance);
    Log::Info("RideProbe: ray hits '" + hit->gameObject->name + "' at " + distance);
}

void RideProbe::OnCollisionEnter(const Collision& c) {
    Log::Info("RideProbe: contact with '" + c.gameObject->name + "'");
}

void RideProbe::OnTriggerEnter(Collider* other) {
    Log::Info("RideProbe: entered trigger '" + other->gameObject()->name + "'");
    // Runs after the log line, so whatever the listeners log follows the entry that caused it.
    onTriggerEntered.Invoke();
}

void RideProbe::OnTriggerExit(Collider* other) {
    Log::Info("RideProbe: left trigger '" + other->gameObject()->name + "'");
}

}  // namespace kestra
