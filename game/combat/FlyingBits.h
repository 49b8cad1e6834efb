// A burst of small pieces (sparks where a shot strikes a figure, dust where it strikes anything
// else): each child flies out from the object's centre along its own direction at `speed`, falls
// under `gravity` and shrinks to nothing over `lifetime`, then the object is destroyed. It runs on
// game time, so a burst stands still while the game is paused.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class FlyingBits : public Component {
  public:
    float lifetime = 0.35f;
    float speed = 6;
    float gravity = 9.8f;
    float endScale = 0;  // of each piece's size, at the end

    void Start() override;
    void Update() override;

  private:
    struct Bit {
        Transform* t;
        Vec3 velocity;
        Vec3 scale;
    };
    std::vector<Bit> bits_;
    float age_ = 0;
    bool done_ = false;
};

// A tracer: a thin bright streak from where a shot leaves to where it lands, `width` thick,
// thinning to nothing over `lifetime`. `to` is set by the shot right after creation.
class Tracer : public Component {
  public:
    Vec3 to{};
    float width = 0.03f;
    float lifetime = 0.07f;

    void Start() override;
    void Update() override;

  private:
    float age_ = 0;
    float length_ = 0;
    bool done_ = false;
};

}  // namespace kestra
