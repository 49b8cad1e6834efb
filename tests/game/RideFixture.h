// A ride for the encounter tests: five waypoints 10 units apart along x, each with the content a
// test asks for, a rider whose follower is wired to its encounter controller, a camera with a
// look-at, and a task manager with a level controller to count the end of the ride.
#pragma once

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "game/combat/CameraLookAt.h"
#include "game/combat/EnemyFire.h"
#include "game/encounters/CameraInputDemo.h"
#include "game/encounters/RidePathFollower.h"
#include "game/scripting/TaskManager.h"
#include "kit/level/Kestra_GameController.h"
#include "kit/session/GameManager.h"

namespace kestra::test {

class RideFixture : public CombatFixture {
  protected:
    static constexpr double kDt = 0.05;
    static constexpr float kRideSpeed = 10;  // one waypoint a second

    void SetUp() override {
        CombatFixture::SetUp();
        GameManager::Instance().Objectives = 3;
        GameManager::Instance().GameStatus.clear();
    }

    // One letter per waypoint: 'E' an enemy, 'N' an enemy without EnemyFire, 'P' a prop (an
    // untagged child), '-' nothing.
    void Build(const std::string& contents, PathLoopType loop = PathLoopType::Once) {
        GameObject* controller = Make<Kestra_GameController>("GameController")->gameObject();
        controller->tag = "GameController";
        Make<TaskManager>("Tasks");
        camera_ = Make<CameraLookAt>("Camera");
        camera_->transform()->SetPosition({0, 2, -10});

        path_ = world().CreateObject("Path");
        for (size_t i = 0; i < contents.size(); ++i) {
            GameObject* w = world().CreateObject("W" + std::to_string(i));
            w->transform().SetParent(&path_->transform(), false);
            w->transform().SetPosition({10.0f * static_cast<float>(i), 0, 0});
            Vec3 at{10.0f * static_cast<float>(i), 0, 8};
            GameObject* content = nullptr;
            if (contents[i] == 'E' || contents[i] == 'N') {
                content = MakeEnemy("Enemy " + std::to_string(i), at);
                if (contents[i] == 'E') {
                    auto* fire = content->AddComponent<EnemyFire>();
                    fire->projectile = LoadTemplate("Combat/SlowBullet");
                    fire->FirePos = &content->transform();
                }
            } else if (contents[i] == 'P') {
                content = MakeWall("Prop " + std::to_string(i), at);
            }
            if (content) content->transform().SetParent(&w->transform(), true);
        }

        rider_ = world().CreateObject("Rider");
        hitPos_ = world().CreateObject("Hit point");
        hitPos_->transform().SetParent(&rider_->transform(), false);
        ride_ = rider_->AddComponent<RidePathFollower>();
        ride_->SetPath(path_);
        ride_->SetSpeed(kRideSpeed);
        ride_->loopType = loop;
        demo_ = rider_->AddComponent<CameraInputDemo>();
        demo_->HitPos = &hitPos_->transform();
        ride_->onWaypointReached.AddListener([this](int i) { demo_->OnWaypointChange(i); });
        Frames(1, kDt);  // start-up steps
    }

    void Go() { ride_->StartMove(); }
    void Run(double seconds) { Frames(static_cast<int>(seconds / kDt + 0.5), kDt); }
    // Until the ride is held (or `limit` seconds passed).
    void RunUntilHeld(double limit = 10) {
        for (double t = 0; t < limit && !ride_->IsPaused(); t += kDt) Frames(1, kDt);
    }

    GameObject* Content(int i) const { return path_->transform().GetChild(i)->GetChild(0)->gameObject(); }
    Transform* Waypoint(int i) const { return path_->transform().GetChild(i); }
    // A player's bullet fired at the content of waypoint i from the camera; it lands in two frames.
    void ShootAt(int i) {
        Shoot(camera_->transform()->position(), Content(i)->transform().position());
        Frames(2, kDt);
    }
    int SlowShots() { return static_cast<int>(Named("Slow bullet").size()); }

    GameObject* path_ = nullptr;
    GameObject* rider_ = nullptr;
    GameObject* hitPos_ = nullptr;
    RidePathFollower* ride_ = nullptr;
    CameraInputDemo* demo_ = nullptr;
    CameraLookAt* camera_ = nullptr;
};

}  // namespace kestra::test
