// Turns the player's camera toward the look-at target after every frame's updates: an object
// tagged "Enemy" is acquired completely within lerpTime seconds (the interpolation fraction
// grows with the time spent on it), anything else — and an enemy once acquired — is followed
// softly, covering smoothSpeed of the remaining turn each frame.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace kestra {

class CameraLookAt : public Component {
  public:
    float smoothSpeed = 0.125f;
    float lerpTime = 1;  // seconds

    // Sets the look-at target and restarts the acquisition.
    void UpdateEndTransform(Transform* newEndTransform);
    void UpdateEndTransform(GameObject* newEnd);

    Transform* lookTarget() const { return target.Get(); }
    float acquisitionTime() const { return currentLerpTime; }

    void LateUpdate() override;

  private:
    Ref<Transform> target;
    float currentLerpTime = 0;
};

}  // namespace kestra
