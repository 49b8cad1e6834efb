// The built-in meshes, in object units: a unit cube, a sphere of radius 0.5, a capsule and a
// cylinder 2 high with radius 0.5 (along y), a 10x10 plane facing up (16x16 cells) and a unit quad facing -z.
// Triangles wind clockwise as seen from the side their normals face.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshRenderer.h"

namespace kestra {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // One colour a vertex (linear, multiplied with the renderer's colour); empty: white.
    std::vector<Color> colors;
};

// Built once per kind and kept.
const MeshData& BuiltinMesh(PrimitiveMesh kind);

// The smallest box around the mesh's positions; both corners zero for a mesh without any.
void MeshBounds(const MeshData& mesh, Vec3& min, Vec3& max);

}  // namespace kestra
