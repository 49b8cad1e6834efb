// Spins its object about one local axis: each frame the driven local Euler angle is set to the
// rotate degree, which advances by RotarSpeed degrees per second of game time and stays within
// (-360, 360); the two other angles are held at the values the object started with.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class ObjectRotator : public Component {
  public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    Axis RotateAxis = Axis::X;
    float RotarSpeed = 0;  // degrees per second; negative spins the other way

    void Start() override;
    void Update() override;

    // The current angle on the driven axis, and the local Euler angles taken at start.
    float RotateDegree() const { return rotateDegree; }
    Vec3 StartAngles() const { return OriginalRotate; }

  private:
    float rotateDegree = 0;
    Vec3 OriginalRotate{};
};

}  // namespace kestra
