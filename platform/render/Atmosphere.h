// The look of a place in one component: sky, ambient light, fog and the sun. At its start it
// sets them on the main camera and the first light of the scene (the sun's direction as Euler
// angles), so a level gets its mode's mood by instancing one template.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

class Atmosphere : public Component {
  public:
    Color skyTopColor{0.27f, 0.47f, 0.80f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
    Color groundColor{0.36f, 0.34f, 0.30f, 1};
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = true;
    Color fogColor{0.78f, 0.86f, 0.94f, 1};
    float fogStart = 30;
    float fogEnd = 200;
    Color lightColor{1, 0.96f, 0.9f, 1};
    float lightIntensity = 1;
    Vec3 lightRotation{50, -35, 0};

    void Start() override;
    // Applies the settings again (after the camera or the light changed).
    void Apply();
};

}  // namespace kestra
