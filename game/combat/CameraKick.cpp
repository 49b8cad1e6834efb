/*
 * Kick and Hit only rewind countdowns; Update runs these down and rebuilds the whole view offset
 * from what is left, so offsets never add up from frame to frame and a repeated shot restarts the
 * kick instead of stacking it. The flash has no timer of its own: it follows the shake's remaining
 * share.
 */
#include "game/combat/CameraKick.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TimeState.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace kestra {

CameraKick* CameraKick::Find() {
    Engine* e = Engine::Current();
    return e ? e->world().FindObjectOfType<CameraKick>() : nullptr;
}

void CameraKick::Kick() {
    kick_ = kickTime;
}

void CameraKick::Hit() {
    shake_ = shakeTime;
    if (GameObject* flash = hitFlash.Get()) flash->SetActive(true);
}

void CameraKick::Update() {
    float dt = Time::deltaTime();
    kick_ = std::max(kick_ - dt, 0.0f);
    shake_ = std::max(shake_ - dt, 0.0f);
    phase_ += dt;
    float pitch = 0, yaw = 0, roll = 0;
    if (kickTime > 0 && kick_ > 0) {
        float t = kick_ / kickTime;  // 1 at the shot, easing back to 0
        // Squared, the kick drops quickly and settles gently: with half of kickTime left, 1.6
        // degrees becomes 1.6 * 0.25 = 0.4.
        pitch -= kickDegrees * t * t;
    }
    float s = shakeTime > 0 ? shake_ / shakeTime : 0;
    if (s > 0) {
        // Two incommensurate waves: an unsteady shake, the same on every run.
        pitch += shakeDegrees * s * std::sin(phase_ * 53.0f);
        yaw += shakeDegrees * s * std::sin(phase_ * 41.0f + 1.3f);
        roll += shakeDegrees * 0.5f * s * std::sin(phase_ * 29.0f + 0.4f);
    }
    if (auto* cam = gameObject()->GetComponent<Camera>()) cam->viewOffset = Quat::Euler(pitch, yaw, roll);
    if (GameObject* flash = hitFlash.Get()) {
        if (s <= 0) {
            if (flash->activeSelf()) flash->SetActive(false);
        } else if (auto* g = flash->GetComponent<Graphic>()) {
            Color c = flashColor;
            // Scales a copy, so flashColor keeps its full alpha for the next hit.
            c.a *= s;
            g->color = c;
        }
    }
}

}  // namespace kestra
