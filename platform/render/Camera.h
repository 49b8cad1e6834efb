// A perspective camera. The main camera is the first enabled camera tagged "MainCamera", else
// the first enabled camera. Screen points are in pixels, origin bottom-left, for the screen
// size of the input state (the window's, or 1280x720 headless).
//
// It clears to backgroundColor (clearFlags SolidColor) or a sky gradient from skyHorizonColor
// to skyTopColor (clearFlags Skybox); ambient light and distance fog belong to what it shows.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

enum class CameraClearFlags { Skybox, SolidColor };

class Camera : public Component {
  public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    Color skyTopColor{0.27f, 0.47f, 0.80f, 1};
    Color skyHorizonColor{0.78f, 0.86f, 0.94f, 1};
    Color groundColor{0.36f, 0.34f, 0.30f, 1};
    Color ambientColor{0.35f, 0.37f, 0.42f, 1};
    bool fog = false;
    Color fogColor{0.78f, 0.86f, 0.94f, 1};
    float fogStart = 30;
    float fogEnd = 200;
    // An extra turn of the drawn view (a kick or a shake); rays and screen points ignore it.
    Quat viewOffset = Quat::Identity();

    static Camera* main();

    float aspect() const;
    // The ray from the near plane through the screen point.
    Ray ScreenPointToRay(Vec2 screenPoint) const;
    // x, y in screen pixels; z the distance in front of the camera along its forward axis.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The world point at distance z in front of the camera under the screen point.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;

    // World to camera (left-handed, +z forward; with the view's offset) and camera to clip space
    // (OpenGL depth -1..1).
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

  private:
    Vec2 ScreenSize() const;
};

// Whether a box given in some local space lies wholly outside the view volume, with
// `localToClip` taking that space to clip space (projection * view * model). Conservative: a
// box that may show is never reported outside.
bool BoxOutsideView(const Mat4& localToClip, Vec3 min, Vec3 max);

}  // namespace kestra
