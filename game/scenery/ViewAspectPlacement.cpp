/*
 * Awake records the local x once and Update rescales from that record, so the scaling does not
 * compound from frame to frame.
 */
#include "game/scenery/ViewAspectPlacement.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace kestra {

void ViewAspectPlacement::Awake() {
    laidOutX_ = transform()->localPosition().x;
}

void ViewAspectPlacement::Update() {
    Camera* cam = Camera::main();
    if (!cam || aspect <= 0) return;
    const float view = cam->aspect();
    if (!(view > 0)) return;
    Vec3 p = transform()->localPosition();
    // An x of 0.4 laid out for 16:9 becomes about 0.127 in a 9:16 view (0.5625 / 1.7778 = 0.316).
    p.x = laidOutX_ * std::min(1.0f, view / aspect);
    transform()->SetLocalPosition(p);
}

}  // namespace kestra
