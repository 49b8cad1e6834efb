// Draws one of the built-in meshes at its object's transform in a flat colour, lit by the
// directional light and the camera's ambient light. Disabling the component hides the mesh.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kestra {

enum class PrimitiveMesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };

class MeshRenderer : public Component {
  public:
    PrimitiveMesh mesh = PrimitiveMesh::Cube;
    Color color = Color::White();
    bool lit = true;  // false: drawn in its flat colour
    // false: takes shadows but casts none (ground and roads, which could only shadow what lies
    // under them, and would cost the shadow map their whole area).
    bool castShadows = true;

    void SetColor(Color c) { color = c; }
    void SetVisible(bool on) { SetEnabled(on); }
};

// A directional light shining along its object's forward axis; with shadows on, lit shapes
// cast shadows on one another.
class Light : public Component {
  public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    bool shadows = true;
};

}  // namespace kestra
