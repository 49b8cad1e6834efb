#include "game/encounters/CameraInputDemo.h"

#include "game/combat/EnemyFire.h"
#include "game/encounters/RidePathFollower.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace kestra {

namespace {
constexpr float kResumeAfterKill = 2.5f;
}

void CameraInputDemo::Start() {
    if (!Move())
        Log::Error("CameraInputDemo on " + gameObject()->name + " has no RidePathFollower beside it");
}

RidePathFollower* CameraInputDemo::Move() {
    // Looked up on first use too: the ride can reach its first waypoint in another component's
    // first frame, before this one's.
    if (!myMove.Get()) myMove = gameObject()->GetComponent<RidePathFollower>();
    return myMove.Get();
}

void CameraInputDemo::OnWaypointChange(int index) {
    RidePathFollower* ride = Move();
    if (!ride) return;
    Transform* w = ride->GetWaypoint(index);
    if (!w) return;
    if (w->childCount() == 0) {
        Enemy = nullptr;
        return;
    }
    Transform* c = w->GetChild(0);
    if (!c->gameObject()->CompareTag("Enemy")) return;
    Enemy = c;
    auto* fire = c->gameObject()->GetComponent<EnemyFire>();
    if (!fire) {
        Log::Error("Enemy " + c->gameObject()->name + " at waypoint " + std::to_string(index) +
                   " has no EnemyFire; the ride does not stop for it");
        return;
    }
    fire->Fire(HitPos.Get());
    ride->Enemy = true;
    ride->Pause(0);
}

void CameraInputDemo::Update() {
    RidePathFollower* ride = myMove.Get();
    if (!ride || !ride->HasMovement() || ride->IsPlaying()) return;
    if (Input::GetKeyDown(KeyCode::UpArrow)) ride->Resume();
    Transform* held = Enemy.Get();
    if (held && !held->gameObject()->CompareTag("Enemy") && ride->Enemy) {
        Log::Info("resumed");
        Enemy = nullptr;
        Invoke("resume", kResumeAfterKill);
    }
}

void CameraInputDemo::resume() {
    RidePathFollower* ride = Move();
    if (!ride) return;
    // The ride may already have moved on after the kill and been held by the next gunman: that
    // hold is his, and only his fall ends it.
    Transform* held = Enemy.Get();
    if (ride->Enemy && held && held->gameObject()->CompareTag("Enemy")) return;
    ride->Resume();
}

}  // namespace kestra
