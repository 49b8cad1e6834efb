#include "game/scripting/ObjectRotator.h"

#include <cmath>

#include "platform/core/TimeState.h"
#include "platform/core/Transform.h"

namespace kestra {

void ObjectRotator::Start() {
    OriginalRotate = transform()->localEulerAngles();
}

void ObjectRotator::Update() {
    // fmod keeps the sign of the dividend: a negative speed runs from 0 toward -360.
    rotateDegree = std::fmod(rotateDegree + RotarSpeed * Time::deltaTime(), 360.0f);
    Vec3 angles = OriginalRotate;
    switch (RotateAxis) {
        case Axis::Y:
            angles.y = rotateDegree;
            break;
        case Axis::Z:
            angles.z = rotateDegree;
            break;
        case Axis::X:
        default:
            angles.x = rotateDegree;
            break;
    }
    transform()->SetLocalEulerAngles(angles);
}

}  // namespace kestra
