// The one projectile of the game, fired by the player and by enemies alike. It flies to
// `target`, covering min(1, frame time x speed) of the remaining distance each frame, and sits
// exactly on `target` once HitTime has passed. A bullet given a flightSpeed instead flies at that
// many units a second along the line to `target` and on past it (kOverrun units), sweeping each
// step against the layers of sweepMask so that no step jumps over a figure: where a step would
// cross a collider it stops on it and the contact follows; one that crosses nothing is gone. What it touches
// decides the outcome:
//   - an object tagged "Enemy" dies: the bullet hides, the enemy's animator gets "Death", its
//     collider goes off, it is retagged "Untagged", an impact sound plays, the impact effect
//     appears 0.53 s later at the contact point, and 1.5 s after the hit "resume" resumes the
//     player's ride and destroys the bullet (with its impact effect);
//   - an object tagged "Player" loses the level through the scene's task manager (reason 0),
//     and the bullet is destroyed;
//   - anything else destroys the bullet.
// Its looks (a tracer at the start, sparks or dust where it strikes, the view's shake when it
// strikes the player) come with it and change none of that.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/time/Routine.h"

namespace kestra {

class AudioSource;
class PathFollower;

class Bullet : public Component {
  public:
    Vec3 target{};  // written by the creator right after creating the bullet
    float speed = 100;
    float HitTime = 0.3f;   // seconds
    float flightSpeed = 0;  // units per second; 0: the approach by `speed` above
    int sweepMask = ~0;     // layers a flying bullet's sweep can strike
    std::vector<AudioClip> audioClips;
    TemplateRef impactEffect;
    // Looks of the shot that change nothing of its outcome: a streak from where it leaves to its
    // target, sparks where it strikes a figure, dust where it strikes anything else.
    TemplateRef tracerEffect;
    TemplateRef hitEffect;
    TemplateRef missEffect;

    // The delayed call run 1.5 s after a kill.
    void resume();

    // The impact effect this bullet created, if any.
    GameObject* blood() const { return blood_.Get(); }

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnDestroy() override;

  private:
    Routine Flight();
    Routine SweptFlight();
    Routine Impact(Vec3 point);
    void Kill(GameObject* enemy, const Collision& collision);

    Ref<PathFollower> myMove;
    Ref<AudioSource> audioSource;
    Ref<GameObject> blood_;
    bool struck_ = false;
};

}  // namespace kestra
