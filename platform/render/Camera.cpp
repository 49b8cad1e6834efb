/*
 * Finds the main camera, converts between screen and world, and builds the matrices for drawing
 * and culling. The conversions and the projection share one model, the tangent of half the
 * vertical field of view with x widened by the aspect, so a change to one must be made in the
 * others.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/World.h"
#include "platform/input/Input.h"

namespace kestra {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    e->world().ForEachObject([&](GameObject* o) {
        for (Camera* c : o->GetComponents<Camera>()) {
            if (!c->enabled()) continue;
            if (!first) first = c;
            if (o->CompareTag("MainCamera")) {
                // A tagged camera ends the walk at once; until then the first enabled one is kept
                // as the fallback.
                tagged = c;
                return false;
            }
        }
        return true;
    });
    return tagged ? tagged : first;
}

Vec2 Camera::ScreenSize() const {
    Engine* e = Engine::Current();
    if (!e) return {1280, 720};
    InputState& in = e->Service<InputState>();
    return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

float Camera::aspect() const {
    Vec2 s = ScreenSize();
    return s.x / s.y;
}

Ray Camera::ScreenPointToRay(Vec2 p) const {
    Vec2 s = ScreenSize();
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // Pixels become -1..1, then slopes at depth 1. At 1280x720 and 60 degrees, the point (1280,
    // 360) gives x = 1 * 0.577 * 1.778 = 1.026 and y = 0. As z is 1, scaling by nearClipPlane
    // lands on the near plane.
    Vec3 dir{(2 * p.x / s.x - 1) * t * (s.x / s.y), (2 * p.y / s.y - 1) * t, 1};
    Quat r = transform()->rotation();
    Vec3 origin = transform()->position() + r * (dir * nearClipPlane);
    return Ray(origin, r * dir);
}

Vec3 Camera::WorldToScreenPoint(Vec3 w) const {
    Vec2 s = ScreenSize();
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vec3 local = transform()->rotation().Inverse() * (w - transform()->position());
    // A point level with the camera has no projection and would divide by zero. One behind it gets
    // a negative z and mirrored x and y, so check z before using them.
    if (std::fabs(local.z) < 1e-12f) return {0, 0, 0};
    float nx = local.x / (local.z * t * (s.x / s.y));
    float ny = local.y / (local.z * t);
    return {(nx + 1) * 0.5f * s.x, (ny + 1) * 0.5f * s.y, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 p) const {
    Vec2 s = ScreenSize();
    float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    Vec3 local{(2 * p.x / s.x - 1) * t * (s.x / s.y) * p.z, (2 * p.y / s.y - 1) * t * p.z, p.z};
    return transform()->position() + transform()->rotation() * local;
}

Mat4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps the object's own scale out of the view.
    return Mat4::TRS(transform()->position(), transform()->rotation() * viewOffset, Vec3::One()).Inverse();
}

Mat4 Camera::projectionMatrix() const {
    float f = 1.0f / std::tan(fieldOfView * 0.5f * kDeg2Rad);
    float n = nearClipPlane, fa = farClipPlane;
    Mat4 m;
    for (float& v : m.m) v = 0;
    m.m[0] = f / aspect();
    m.m[5] = f;
    // With near 0.3 and far 1000, z = 0.3 gives -0.3 / 0.3 = -1 and z = 1000 gives 1. The two
    // planes must differ.
    m.m[10] = (fa + n) / (fa - n);
    m.m[11] = 1;  // w = z: +z is forward
    m.m[14] = -2 * fa * n / (fa - n);
    return m;
}

// Every corner beyond the same one of the six clip planes (-w <= x, y, z <= w) hides the box.
bool BoxOutsideView(const Mat4& localToClip, Vec3 min, Vec3 max) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the corner: 5 (binary 101) takes max.x, min.y, max.z. Comparing with
        // w undivided also works for corners behind the camera.
        Vec4 c =
            localToClip.Multiply({i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z, 1});
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    return std::find(std::begin(outside), std::end(outside), 8) != std::end(outside);
}

}  // namespace kestra
