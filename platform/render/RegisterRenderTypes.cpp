// Every rendering component type as content names it.
#include "platform/RegisterPlatformTypes.h"
#include "platform/core/Registry.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ModelRenderer.h"

namespace kestra {

// Ties each string to a C++ enumerator value or member pointer. Content depends on the strings, so
// a C++ member can be renamed freely while its string stays, but changing a string breaks content
// that uses the old one.
void RegisterRenderTypes() {
    Registry& r = Registry::Get();
    // The numbers are written by hand, not taken from the enumerators, so a change to the C++
    // enum's values has to be repeated here.
    r.Enum<CameraClearFlags>("CameraClearFlags", {{"Skybox", 0}, {"SolidColor", 1}});
    // Reordering the C++ enum without this table would make a name select another shape: "Quad"
    // stands for the value 5 whatever the enumerator is called.
    r.Enum<PrimitiveMesh>(
        "PrimitiveMesh",
        {{"Cube", 0}, {"Sphere", 1}, {"Capsule", 2}, {"Cylinder", 3}, {"Plane", 4}, {"Quad", 5}});
    // The eight sky, ambient and fog names, from skyTopColor to fogEnd, are the same as those of
    // Atmosphere below; keep the two lists in step when one of them is renamed.
    r.Component<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("skyTopColor", &Camera::skyTopColor)
        .Field("skyHorizonColor", &Camera::skyHorizonColor)
        .Field("groundColor", &Camera::groundColor)
        .Field("ambientColor", &Camera::ambientColor)
        .Field("fog", &Camera::fog)
        .Field("fogColor", &Camera::fogColor)
        .Field("fogStart", &Camera::fogStart)
        .Field("fogEnd", &Camera::fogEnd);
    // Visibility is bound as a method and not as a field, so content that names things through
    // this table changes it by calling SetVisible.
    r.Component<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("color", &MeshRenderer::color)
        .Field("lit", &MeshRenderer::lit)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Method("SetVisible", &MeshRenderer::SetVisible);
    // The names color, lit, castShadows and SetVisible match MeshRenderer, while the shape comes
    // from `model` in place of `mesh`.
    r.Component<ModelRenderer>("ModelRenderer")
        .Field("model", &ModelRenderer::model)
        .Field("color", &ModelRenderer::color)
        .Field("lit", &ModelRenderer::lit)
        .Field("castShadows", &ModelRenderer::castShadows)
        .Field("clip", &ModelRenderer::clip)
        .Field("loop", &ModelRenderer::loop)
        .Field("speed", &ModelRenderer::speed)
        .Field("followAnimator", &ModelRenderer::followAnimator)
        .Field("blendTime", &ModelRenderer::blendTime)
        .Field("loopClips", &ModelRenderer::loopClips)
        .Field("fitCollider", &ModelRenderer::fitCollider)
        .Method("Play", &ModelRenderer::Play)
        .Method("Stop", &ModelRenderer::Stop)
        .Method("SetVisible", &ModelRenderer::SetVisible);
    // Adds three light fields to the names shared with Camera. Apply is bound beside them as a
    // separate call.
    r.Component<Atmosphere>("Atmosphere")
        .Field("skyTopColor", &Atmosphere::skyTopColor)
        .Field("skyHorizonColor", &Atmosphere::skyHorizonColor)
        .Field("groundColor", &Atmosphere::groundColor)
        .Field("ambientColor", &Atmosphere::ambientColor)
        .Field("fog", &Atmosphere::fog)
        .Field("fogColor", &Atmosphere::fogColor)
        .Field("fogStart", &Atmosphere::fogStart)
        .Field("fogEnd", &Atmosphere::fogEnd)
        .Field("lightColor", &Atmosphere::lightColor)
        .Field("lightIntensity", &Atmosphere::lightIntensity)
        .Field("lightRotation", &Atmosphere::lightRotation)
        .Method("Apply", &Atmosphere::Apply);
    // Light has no include of its own here and arrives through one of the headers above. Its field
    // is "shadows", where the renderers use "castShadows".
    r.Component<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows);
}

}  // namespace kestra
