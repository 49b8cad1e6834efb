/*
 * Moves a shot from its creation to its outcome. Start picks one of two flight routines, which
 * only move the object; the outcome is decided in OnCollisionEnter, which may run before Start. A
 * struck enemy goes through Kill, which keeps the hidden bullet alive to run two delayed steps,
 * the impact effect and then resume. In the other cases the bullet is destroyed at once. The
 * struck_ flag links the two sides, ending the swept flight after a contact.
 */
#include "game/combat/Bullet.h"

#include <algorithm>
#include <random>

#include "game/combat/CameraKick.h"
#include "game/combat/FlyingBits.h"
#include "game/scripting/TaskManager.h"
#include "kit/economy/ItemEffects.h"
#include "kit/session/EngineSingleton.h"
#include "kit/session/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Objects.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"
#include "platform/motion/Animator.h"
#include "platform/motion/PathFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"

namespace kestra {

namespace {

constexpr float kResumeDelay = 1.5f;
// In seconds, and shorter than kResumeDelay: the effect has to appear before resume destroys the
// bullet whose routine creates it.
constexpr double kImpactDelay = 0.53;
constexpr float kOverrun = 20;  // units a flying bullet goes on past its target

// The impact sounds are picked by the running engine's generator, seeded with the run's seed.
struct ImpactSoundRandom {
    std::mt19937 generator = Engine::Get().SeededGenerator<std::mt19937>(0x42756c6c6574ull);
};

std::mt19937& Generator() {
    return EngineSingletonOf<ImpactSoundRandom>().generator;
}

}  // namespace

// The creator must have written target by now, since the tracer and the swept flight's line are
// both fixed from it once.
void Bullet::Start() {
    if (tracerEffect)
        if (GameObject* streak = Instantiate(tracerEffect, transform()->position(), Quat::Identity()))
            if (auto* tracer = streak->GetComponent<Tracer>()) tracer->to = target;
    myMove = FindObjectOfType<PathFollower>();
    audioSource = gameObject()->GetComponent<AudioSource>();
    StartCoroutine(flightSpeed > 0 ? SweptFlight() : Flight());
}

Routine Bullet::Flight() {
    float elapsed = 0;
    while (elapsed < HitTime) {
        float dt = Time::deltaTime();
        // The clamp keeps a long frame from overshooting. At 60 frames a second a speed of 30
        // covers half of what remains each frame, while the default 100 gives 1.67, cut to 1, and
        // arrives in the first.
        float t = std::clamp(dt * speed, 0.0f, 1.0f);
        Vec3 position = transform()->position();
        transform()->SetPosition(position + (target - position) * t);
        elapsed += dt;
        co_await NextFrame();
    }
    // With a share below 1 the approach only shrinks the gap, so the last of it is closed here.
    transform()->SetPosition(target);
}

Routine Bullet::SweptFlight() {
    const Vec3 start = transform()->position();
    Vec3 line = target - start;
    const float toTarget = line.Length();
    // A target at the muzzle gives no direction to normalize; the bullet then flies along +Z
    // instead of dividing by zero.
    const Vec3 dir = toTarget > 1e-6f ? line * (1 / toTarget) : Vec3{0, 0, 1};
    const float reach = toTarget + kOverrun;
    float flown = 0;
    while (!struck_) {
        // The last step is cut to what is left of reach: a target 30 units away gives a flight of
        // 50 units in all.
        const float step = std::min(flightSpeed * Time::deltaTime(), reach - flown);
        const Vec3 from = transform()->position();
        // The nearest collider that this step crosses, other than the bullet and the player.
        for (const RaycastHit& hit : Physics::RaycastAll(from, dir, step, sweepMask)) {
            GameObject* struck = hit.gameObject;
            if (!struck || struck == gameObject() || struck->CompareTag("Player")) continue;
            transform()->SetPosition(hit.point);
            co_return;  // the contact with it follows
        }
        transform()->SetPosition(from + dir * step);
        flown += step;
        if (flown >= reach) {
            Destroy(gameObject());
            co_return;
        }
        co_await NextFrame();
    }
}

void Bullet::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (!other) return;
    struck_ = true;
    // A contact without points falls back to the bullet's own position.
    Vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    const TemplateRef& strike = other->CompareTag("Enemy") ? hitEffect : missEffect;
    if (strike && !other->CompareTag("Player")) {
        Vec3 back = transform()->position() - point;
        // A bullet centred on the contact point leaves no direction to face, so offsets of 0.0001
        // units or less get the identity rotation.
        Quat facing = back.SqrLength() > 1e-8f ? Quat::LookRotation(back) : Quat::Identity();
        Instantiate(strike, point, facing);
    }
    if (other->CompareTag("Enemy")) {
        Kill(other, collision);
        return;
    }
    if (other->CompareTag("Player")) {
        // The status is tested first so that no armor is used up once the level is already lost.
        if (GameManager::Instance().GameStatus != GameManager::kLoose && UseItem("Armor")) {
            Log::Info("Armor took the shot of " + gameObject()->name);
            if (CameraKick* kick = CameraKick::Find()) kick->Hit();
        } else if (auto* tasks = FindObjectOfType<TaskManager>()) {
            if (CameraKick* kick = CameraKick::Find()) kick->Hit();
            tasks->GameLoose(0);
        } else {
            Log::Warning("Bullet " + gameObject()->name + " hit the player but the scene has no TaskManager");
        }
    }
    Destroy(gameObject());
}

void Bullet::Kill(GameObject* enemy, const Collision& collision) {
    if (auto* mesh = gameObject()->GetComponent<MeshRenderer>()) mesh->SetEnabled(false);
    if (auto* anim = enemy->GetComponent<Animator>()) {
        anim->SetTrigger("Death");
    } else {
        Log::Error("Enemy " + enemy->name + " was hit but has no Animator");
    }
    if (auto* col = enemy->GetComponent<Collider>()) {
        col->SetEnabled(false);
    } else if (collision.collider) {
        // Used when the enemy's collider is not on the tagged object itself but the contact names
        // one.
        collision.collider->SetEnabled(false);
    }
    // A later bullet touching this object no longer takes it for an enemy, so it cannot be killed
    // twice.
    enemy->tag = "Untagged";
    Log::Info("Bullet killed " + enemy->name);
    // The delay is chosen by whether nitro burns at the moment of the hit, not when the ride
    // resumes.
    Invoke("resume", NitroBurning() ? kNitroResumeDelay : kResumeDelay);

    // A contact can come before the bullet's start-up (a wide round made touching a figure).
    if (!audioSource.Get()) audioSource = gameObject()->GetComponent<AudioSource>();
    if (audioClips.empty()) {
        Log::Error("Bullet " + gameObject()->name + " has no impact sounds in audioClips");
    } else if (AudioSource* source = audioSource.Get()) {
        // Both bounds are inclusive, hence the minus one; the empty list is ruled out above, where
        // it would wrap around.
        std::uniform_int_distribution<size_t> pick(0, audioClips.size() - 1);
        source->PlayOneShot(audioClips[pick(Generator())]);
    } else {
        Log::Error("Bullet " + gameObject()->name + " has no AudioSource for its impact sound");
    }

    Vec3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    StartCoroutine(Impact(point));
}

// The point is taken by value because the routine outlives the collision it came from.
Routine Bullet::Impact(Vec3 point) {
    co_await Seconds(kImpactDelay);
    blood_ = Instantiate(impactEffect, point, Quat::Identity());
}

void Bullet::resume() {
    // Looks again when Start found no ride or has not run yet; without one the bullet is still
    // destroyed.
    if (!myMove.Get()) myMove = FindObjectOfType<PathFollower>();
    if (PathFollower* ride = myMove.Get()) ride->Resume();
    Destroy(gameObject());
}

void Bullet::OnDestroy() {
    if (GameObject* effect = blood_.Get()) Destroy(effect);
}

}  // namespace kestra
