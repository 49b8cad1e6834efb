// A road laid along the ride: at creation it reads the waypoints of `path` (the ride's path
// object, whose children are the waypoints, as the ride reads them), follows the same smooth
// curve and builds one mesh for the whole road (a surface `width` wide, kerbs on both sides and
// a dashed centre line), run on `extend` metres beyond both ends. It draws through the
// ModelRenderer on its object, so the road has no seams, no kinks and no overlapping pieces.
// A path with fewer than two waypoints lays no road (and says so).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace kestra {

class PathRoad : public Component {
  public:
    Ref<GameObject> path;  // unset: the nearest object named "Ride" beside it or an ancestor
    float width = 7;
    float extend = 20;
    float step = 1;  // metres between cross-sections
    Color color{0.231f, 0.243f, 0.267f, 1};
    Color kerbColor{0.604f, 0.596f, 0.576f, 1};
    Color lineColor{0.91f, 0.824f, 0.478f, 1};
    bool kerbs = true;
    bool centreLine = true;

    void Awake() override;

  private:
    GameObject* FindRide() const;
};

}  // namespace kestra
