#include "game/combat/LaunchProjectile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/combat/Bullet.h"
#include "game/combat/HeldRounds.h"
#include "kit/session/GameManager.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace kestra {

namespace {

constexpr int kNoAimLayer = 3;
constexpr float kTurnDegreesPerSecond = 2000;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kCursorMargin = 0.15f;  // of the screen height, kept free at top and bottom

}  // namespace

void LaunchProjectile::Update() {
    Transform* aim = cursor.Get();
    if (!aim) return;
    // Without a camera there is no aiming ray: nothing fires or turns, but the cursor still moves.
    if (Camera* camera = Camera::main()) {
        Vec3 c = aim->position();
        Aim(camera->ScreenPointToRay({c.x, c.y}), *aim);
    }
    SteerCursor();
}

void LaunchProjectile::Aim(const Ray& ray, Transform& aim) {
    int mask = ~IgnoreMe;
    if (Input::GetMouseButtonUp(0) && Time::timeScale() > 0 &&
        GameManager::Instance().GameStatus != GameManager::kLoose) {
        if (auto hit = Physics::Raycast(ray, BulletRange, mask)) {
            Transform* spawn = spawnPoint.Get();
            Vec3 from = spawn ? spawn->position() : transform()->position();
            if (GameObject* shot = Instantiate(projectile, from)) {
                if (auto* bullet = shot->GetComponent<Bullet>()) {
                    bullet->target = hit->point;
                    LoadHeldRounds(*bullet);
                } else {
                    Log::Error("LaunchProjectile on " + gameObject()->name + ": projectile " + shot->name +
                               " has no Bullet");
                }
            }
        }
        aim.gameObject()->SetActive(false);
    }

    if (auto hit = Physics::Raycast(ray, BulletRange, mask);
        hit && hit->gameObject && hit->gameObject->layer != kNoAimLayer && aim.gameObject()->activeSelf()) {
        Log::Info(std::to_string(hit->gameObject->layer));
        TurnGun(hit->point);
    }
}

void LaunchProjectile::TurnGun(Vec3 aimPoint) {
    GameObject* gun = Gun.Get();
    if (!gun) return;
    Transform& t = gun->transform();
    Quat current = t.rotation();
    Quat wanted = Quat::LookRotation(aimPoint - t.position(), Vec3::Up());
    float d = std::min(std::fabs(current.Dot(wanted)), 1.0f);
    if (d > 0.999999f) {
        t.SetRotation(wanted);
        return;
    }
    float angle = 2 * std::acos(d) * kDegreesPerRadian;
    if (angle == 0) {
        t.SetRotation(wanted);
        return;
    }
    t.SetRotation(Slerp(current, wanted, std::min(1.0f, kTurnDegreesPerSecond * Time::deltaTime() / angle)));
}

void LaunchProjectile::SteerCursor() {
    if (!Input::GetMouseButton(0)) return;
    Transform* aim = cursor.Get();
    if (!aim->gameObject()->activeSelf()) aim->gameObject()->SetActive(true);
    Vec3 p = aim->position();
    p.x += Input::GetAxis("Mouse X") * cursorSpeed;
    p.y += Input::GetAxis("Mouse Y") * cursorSpeed;
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    p.x = std::clamp(p.x, 0.0f, w);
    p.y = std::clamp(p.y, kCursorMargin * h, h - kCursorMargin * h);
    p.z = 0;
    aim->SetPosition(p);
}

}  // namespace kestra
