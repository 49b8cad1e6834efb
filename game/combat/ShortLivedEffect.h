// A brief visual effect (muzzle flash, impact burst): it grows from startScale to endScale over
// its lifetime, then destroys its object. `detach` leaves the parent at creation, keeping its
// place in the world, so a flash spawned with a moving bullet stays at the muzzle.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class ShortLivedEffect : public Component {
  public:
    float lifetime = 0.1f;
    float startScale = 1;
    float endScale = 1;
    bool detach = false;

    void Awake() override;
    void Update() override;

  private:
    float age_ = 0;
    bool done_ = false;
    Vec3 baseScale_{1, 1, 1};
};

}  // namespace kestra
