#include "platform/render/Meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kestra {

namespace {

constexpr int kSegments = 16;

void Add(MeshData& m, Vec3 p, Vec3 n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
}

// Orders every triangle clockwise as seen from where its normals point (the winding the
// renderer culls by), whatever order it was written in.
void FixWinding(MeshData& m) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        Vec3 face = (m.positions[b] - m.positions[a]).Cross(m.positions[c] - m.positions[a]);
        Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
        // Left-handed: a clockwise triangle seen from outside has its cross product outward.
        if (face.Dot(n) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A quad of four vertices with one normal.
void Quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) Add(m, p, n);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A flat square of side `size` facing up, centred on the origin, of cells x cells quads.
void Grid(MeshData& m, int cells, float size) {
    auto base = static_cast<uint32_t>(m.positions.size());
    for (int i = 0; i <= cells; ++i)
        for (int j = 0; j <= cells; ++j)
            Add(m,
                {size * (static_cast<float>(i) / cells - 0.5f), 0,
                 size * (static_cast<float>(j) / cells - 0.5f)},
                {0, 1, 0});
    const auto row = static_cast<uint32_t>(cells + 1);
    for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j) {
            uint32_t a = base + i * row + j, b = a + row, c = b + 1, d = a + 1;
            for (uint32_t k : {a, b, c, a, c, d}) m.indices.push_back(k);
        }
}

// A surface of revolution about y from a profile of (radius, height, normal in the r-y plane).
struct ProfilePoint {
    float r, y, nr, ny;
};
void Lathe(MeshData& m, const std::vector<ProfilePoint>& profile) {
    auto base = static_cast<uint32_t>(m.positions.size());
    for (const ProfilePoint& p : profile)
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * std::numbers::pi_v<float> * s / kSegments;
            float cx = std::cos(a), sz = std::sin(a);
            Add(m, {p.r * cx, p.y, p.r * sz}, Vec3(p.nr * cx, p.ny, p.nr * sz).Normalized());
        }
    const uint32_t ring = kSegments + 1;
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) {
            uint32_t a = base + i * ring + s, b = a + 1, c = a + ring, d = c + 1;
            for (uint32_t k : {a, c, b, b, c, d}) m.indices.push_back(k);
        }
}

void Disc(MeshData& m, float y, float r, float ny) {
    auto centre = static_cast<uint32_t>(m.positions.size());
    Add(m, {0, y, 0}, {0, ny, 0});
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2 * std::numbers::pi_v<float> * s / kSegments;
        Add(m, {r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0});
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s)
        for (uint32_t k : {centre, centre + 1 + s, centre + 2 + s}) m.indices.push_back(k);
}

// A half sphere of radius r centred at height cy, the upper one when up.
void Cap(std::vector<ProfilePoint>& profile, float r, float cy, bool up, int steps) {
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;  // 0 at the pole (lower) or the rim (upper)
        float a = up ? t * std::numbers::pi_v<float> / 2 : -std::numbers::pi_v<float> / 2 * (1 - t);
        profile.push_back({r * std::cos(a), cy + r * std::sin(a), std::cos(a), std::sin(a)});
    }
}

MeshData Build(PrimitiveMesh kind) {
    MeshData m;
    switch (kind) {
        case PrimitiveMesh::Cube: {
            const float h = 0.5f;
            for (int axis = 0; axis < 3; ++axis)
                for (float sign : {-1.0f, 1.0f}) {
                    Vec3 n{}, u{}, v{};
                    (&n.x)[axis] = sign;
                    (&u.x)[(axis + 1) % 3] = h;
                    (&v.x)[(axis + 2) % 3] = h;
                    Vec3 c = n * h;
                    Quad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
                }
            break;
        }
        case PrimitiveMesh::Sphere: {
            std::vector<ProfilePoint> p;
            const int steps = 10;
            for (int i = 0; i <= steps; ++i) {
                float a = -std::numbers::pi_v<float> / 2 + std::numbers::pi_v<float> * i / steps;
                p.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a)});
            }
            Lathe(m, p);
            break;
        }
        case PrimitiveMesh::Capsule: {
            std::vector<ProfilePoint> p;
            Cap(p, 0.5f, -0.5f, false, 4);
            Cap(p, 0.5f, 0.5f, true, 4);
            Lathe(m, p);
            break;
        }
        case PrimitiveMesh::Cylinder: {
            Lathe(m, {{0.5f, -1, 1, 0}, {0.5f, 1, 1, 0}});
            Disc(m, 1, 0.5f, 1);
            Disc(m, -1, 0.5f, -1);
            break;
        }
        case PrimitiveMesh::Plane:
            // Eight by eight cells, so that per-vertex fog, light and the ground's tint vary
            // across a large floor (a level's ground has cells of 11 by 15 m); the cells share
            // their corners. Not more: the far cells of a ground seen from a rider's height fall
            // into a few rows of pixels, and a software renderer shades a block of pixels once
            // for each face that crosses it (sixteen cells cost a level frame 7 % more).
            Grid(m, 8, 10);
            break;
        case PrimitiveMesh::Quad:
            Quad(m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
            break;
    }
    FixWinding(m);
    return m;
}

}  // namespace

const MeshData& BuiltinMesh(PrimitiveMesh kind) {
    static std::array<MeshData, 6> meshes;
    static std::array<bool, 6> built{};
    auto i = static_cast<size_t>(kind);
    if (!built[i]) {
        meshes[i] = Build(kind);
        built[i] = true;
    }
    return meshes[i];
}

void MeshBounds(const MeshData& mesh, Vec3& min, Vec3& max) {
    if (mesh.positions.empty()) {
        min = max = Vec3{};
        return;
    }
    min = max = mesh.positions.front();
    for (const Vec3& p : mesh.positions) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
}

}  // namespace kestra
