/*
 * Copies its settings onto the main camera and a light, at start and on each call of Apply. A
 * field changed later therefore shows only after another Apply. Camera and light are handled
 * apart: if one is missing, a warning is logged and the other is still set.
 */
#include "platform/render/Atmosphere.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace kestra {

void Atmosphere::Start() {
    Apply();
}

void Atmosphere::Apply() {
    if (Camera* cam = Camera::main()) {
        // The sky colours show only with this flag; a SolidColor camera would clear to its
        // backgroundColor instead.
        cam->clearFlags = CameraClearFlags::Skybox;
        cam->skyTopColor = skyTopColor;
        cam->skyHorizonColor = skyHorizonColor;
        cam->groundColor = groundColor;
        cam->ambientColor = ambientColor;
        cam->fog = fog;
        cam->fogColor = fogColor;
        cam->fogStart = fogStart;
        cam->fogEnd = fogEnd;
    } else {
        Log::Warning("Atmosphere '" + name() + "': the scene has no main camera");
    }
    if (Light* light = Engine::Get().world().FindObjectOfType<Light>()) {
        light->color = lightColor;
        light->intensity = lightIntensity;
        light->transform()->SetRotation(Quat::Euler(lightRotation));
    } else {
        Log::Warning("Atmosphere '" + name() + "': the scene has no light");
    }
}

}  // namespace kestra
