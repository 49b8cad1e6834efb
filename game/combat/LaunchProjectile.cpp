#include "game/combat/LaunchProjectile.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "game/combat/Bullet.h"
#include "game/combat/CameraKick.h"
#include "game/combat/HeldRounds.h"
#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "kit/session/GunHandling.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiQuery.h"
#include "platform/ui/UiSystem.h"

namespace kestra {

namespace {

constexpr int kNoAimLayer = 3;
constexpr float kTurnDegreesPerSecond = 2000;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kCursorMargin = 0.15f;  // of the screen height, kept free at top and bottom
constexpr float kTwoPi = 6.2831853f;

// A gun's spread is drawn from the running engine's generator, seeded with the run's seed.
struct SpreadRandom {
    std::mt19937 generator = Engine::Get().SeededGenerator<std::mt19937>(0x537072656164ull);
};

// The ray turned by a random angle of up to `degrees` (uniform over the cone's disc).
Ray Strayed(const Ray& ray, float degrees) {
    if (degrees <= 0) return ray;
    std::mt19937& random = EngineSingletonOf<SpreadRandom>().generator;
    std::uniform_real_distribution<float> unit(0, 1);
    const float off = std::tan(degrees / kDegreesPerRadian) * std::sqrt(unit(random));
    const float around = kTwoPi * unit(random);
    const Vec3 d = ray.direction;
    const Vec3 side = (std::fabs(d.y) < 0.99f ? d.Cross(Vec3::Up()) : d.Cross(Vec3{1, 0, 0})).Normalized();
    const Vec3 up = side.Cross(d).Normalized();
    return Ray(ray.origin, d + side * (off * std::cos(around)) + up * (off * std::sin(around)));
}

}  // namespace

void LaunchProjectile::Start() {
    // The crosshair shows where the pointer is; it never takes a press from what lies beneath.
    Transform* aim = cursor.Get();
    if (!aim) return;
    GameObject* shown = aim->gameObject();
    if (auto* picture = shown->GetComponent<Graphic>()) picture->raycastTarget = false;
    // An element's first layout puts it at its anchors: done now, so that the first time the
    // cursor shows it stays where the pointer put it.
    const bool wasActive = shown->activeSelf();
    if (!wasActive) shown->SetActive(true);
    ui::ScreenRect(shown);
    if (!wasActive) shown->SetActive(false);
}

void LaunchProjectile::Update() {
    Transform* aim = cursor.Get();
    if (!aim) return;
    const bool freeView = !UiSystem::PointerPressOwnedByUi();
    // The cursor is where the pointer is now, also for a tap pressed and released in one frame.
    if (freeView && (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0))) PlaceUnderPointer(*aim);
    // Without a camera there is no aiming ray: nothing fires or turns, but the cursor still moves.
    if (Camera* camera = Camera::main()) {
        Vec3 c = aim->position();
        Aim(camera->ScreenPointToRay({c.x, c.y}), *aim, freeView);
    }
    SteerCursor(freeView);
    HideUnderPanel(*aim);
}

bool LaunchProjectile::UnderPanel(const Transform& aim) {
    const Vec3 c = aim.position();
    return ui::TargetAt({c.x, c.y}) != nullptr;
}

void LaunchProjectile::Aim(const Ray& ray, Transform& aim, bool freeView) {
    int mask = ~IgnoreMe;
    // A release over a panel fires nothing, even when its press began on the free view.
    if (Input::GetMouseButtonUp(0) && freeView && !UnderPanel(aim) && Time::timeScale() > 0 &&
        GameManager::Instance().GameStatus != GameManager::kLoose) {
        const GunHandling* handling = ShownGunHandling(Gun.Get());
        const Ray shotRay = handling ? Strayed(ray, handling->spread) : ray;
        if (auto hit = Physics::Raycast(shotRay, BulletRange, mask)) {
            Transform* spawn = spawnPoint.Get();
            Vec3 from = spawn ? spawn->position() : transform()->position();
            if (CameraKick* kick = CameraKick::Find()) kick->Kick();
            if (GameObject* shot = Instantiate(projectile, from)) {
                if (auto* bullet = shot->GetComponent<Bullet>()) {
                    bullet->target = hit->point;
                    if (handling) {
                        bullet->flightSpeed = handling->bulletSpeed;
                        Transform* round = bullet->transform();
                        if (handling->roundScale > 0 && handling->roundScale != 1)
                            round->SetLocalScale(round->localScale() * handling->roundScale);
                    }
                    bullet->sweepMask = mask;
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

void LaunchProjectile::SteerCursor(bool freeView) {
    if (!Input::GetMouseButton(0) || !freeView) return;
    Transform* aim = cursor.Get();
    if (!aim->gameObject()->activeSelf()) aim->gameObject()->SetActive(true);
}

void LaunchProjectile::PlaceUnderPointer(Transform& aim) {
    // The cursor's centre sits under the pointer, in the window's pixels, whatever the window's
    // size: steering by summed motion drifts away from the pointer as soon as the axis scale
    // and cursorSpeed do not multiply to one pixel per pixel.
    // A gun that sways carries the cursor around the pointer, on a slow figure of eight.
    const Vec2 pointer = Input::mousePosition();
    Vec3 p{pointer.x, pointer.y, 0};
    if (const GunHandling* handling = ShownGunHandling(Gun.Get()); handling && handling->sway > 0) {
        const float phase = kTwoPi * handling->swayRate * Time::time();
        p.x += handling->sway * std::sin(phase);
        p.y += handling->sway * 0.5f * std::sin(2 * phase);
    }
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    p.x = std::clamp(p.x, 0.0f, w);
    p.y = std::clamp(p.y, kCursorMargin * h, h - kCursorMargin * h);
    p.z = 0;
    aim.SetPosition(p);
}

void LaunchProjectile::HideUnderPanel(Transform& aim) {
    GameObject* shown = aim.gameObject();
    if (shown->activeSelf() && UnderPanel(aim)) shown->SetActive(false);
}

}  // namespace kestra
