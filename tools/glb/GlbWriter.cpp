// Writes meshes and scenes as glTF 2.0 binaries (.glb), the same bytes on every run. Index: faces
// and normals; the binary buffer (Bin); shapes (Box, Cylinder, Gable, Rotated, Ball); rotations
// (AxisAngle); the document and its chunks (Write); the file (WriteFile).
#include "tools/glb/GlbWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

namespace glb {

namespace {

using Json = nlohmann::ordered_json;
constexpr float kPi = 3.14159265358979f;

// Adds a flat quad or triangle fan (counter-clockwise seen from outside) with one normal.
void Face(Mesh& m, const std::vector<std::array<float, 3>>& corners, std::array<float, 3> n) {
    // The vertex count before this face is added; indices are relative to the whole mesh, so it
    // must be read before the loop grows positions. Faces never share vertices, which keeps one
    // normal per face and the shading flat.
    uint32_t base = static_cast<uint32_t>(m.positions.size() / 3);
    for (const auto& c : corners) {
        m.positions.insert(m.positions.end(), c.begin(), c.end());
        m.normals.insert(m.normals.end(), n.begin(), n.end());
    }
    // A fan around the first corner, right for convex outlines only. A quad added at base 8 gives
    // the triangles 8, 9, 10 and 8, 10, 11. Writing the test as i + 1 < size avoids an unsigned
    // wrap when there are no corners.
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) {
        m.indices.push_back(base);
        m.indices.push_back(base + i);
        m.indices.push_back(base + i + 1);
    }
}

// The unit cross product of b - a and c - a, which points to the side from which a, b, c run
// counter-clockwise. Corners on one line have no such direction, so up is given instead of
// dividing by zero.
std::array<float, 3> Normal(std::array<float, 3> a, std::array<float, 3> b, std::array<float, 3> c) {
    float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    float l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (l <= 0) return {0, 1, 0};
    return {n[0] / l, n[1] / l, n[2] / l};
}

// Needs at least three corners. The normal comes from the first three alone, so they must not lie
// on one line, and the others should lie in their plane. The corner order alone decides which way
// the face looks.
void Polygon(Mesh& m, const std::vector<std::array<float, 3>>& corners) {
    Face(m, corners, Normal(corners[0], corners[1], corners[2]));
}

class Bin {
  public:
    // Appends data as a buffer view (4-byte aligned) and gives its index.
    int View(const void* data, size_t bytes, Json& views, int target) {
        while (bytes_.size() % 4) bytes_.push_back(0);
        // The offset is taken after the padding and before the data goes in: with 6 bytes held,
        // two zeros are added and the view starts at 8. The length leaves the padding out.
        Json v = {{"buffer", 0}, {"byteOffset", bytes_.size()}, {"byteLength", bytes}};
        // Zero leaves the field out, as the animation data needs; only vertex and index views pass
        // a target.
        if (target) v["target"] = target;
        const auto* p = static_cast<const char*>(data);
        bytes_.insert(bytes_.end(), p, p + bytes);
        views.push_back(v);
        return static_cast<int>(views.size()) - 1;
    }
    std::string bytes_;
};

// Stores the floats as one view and describes them as elements of `width` floats, so 24 floats of
// width 3 count as 8. Returns the accessor's index in the document.
int FloatAccessor(Bin& bin, Json& doc, const std::vector<float>& data, int width, const char* type,
                  bool bounds, int target) {
    int view = bin.View(data.data(), data.size() * sizeof(float), doc["bufferViews"], target);
    size_t count = data.size() / static_cast<size_t>(width);
    Json a = {{"bufferView", view}, {"componentType", 5126}, {"count", count}, {"type", type}};
    if (bounds && count > 0) {
        Json lo = Json::array(), hi = Json::array();
        // Bounds are taken per component, not per element: (0, 1, 2) and (3, -1, 5) give min (0,
        // -1, 2) and max (3, 1, 5).
        for (int k = 0; k < width; ++k) {
            float mn = data[static_cast<size_t>(k)], mx = mn;
            for (size_t i = 0; i < count; ++i) {
                float f = data[i * static_cast<size_t>(width) + static_cast<size_t>(k)];
                mn = std::min(mn, f);
                mx = std::max(mx, f);
            }
            lo.push_back(mn);
            hi.push_back(mx);
        }
        a["min"] = lo;
        a["max"] = hi;
    }
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size()) - 1;
}

}  // namespace

// The other mesh's indices count from its own first vertex, so they are shifted by the vertices
// already here: appended to a 24-vertex box, its index 0 becomes 24. The normals are copied as
// they are, since a move does not turn them.
void Mesh::Append(const Mesh& other, float ox, float oy, float oz) {
    uint32_t base = static_cast<uint32_t>(positions.size() / 3);
    for (size_t i = 0; i < other.positions.size(); i += 3) {
        positions.push_back(other.positions[i] + ox);
        positions.push_back(other.positions[i + 1] + oy);
        positions.push_back(other.positions[i + 2] + oz);
    }
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

Mesh Box(float sx, float sy, float sz) {
    float x = sx / 2, y = sy / 2, z = sz / 2;
    Mesh m;
    Face(m, {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}}, {1, 0, 0});
    Face(m, {{-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}}, {-1, 0, 0});
    Face(m, {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}}, {0, 1, 0});
    Face(m, {{-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}}, {0, -1, 0});
    Face(m, {{x, -y, z}, {x, y, z}, {-x, y, z}, {-x, -y, z}}, {0, 0, 1});
    Face(m, {{-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {x, -y, -z}}, {0, 0, -1});
    return m;
}

Mesh Cylinder(float radius, float height, int segments, float topRadius) {
    if (topRadius < 0) topRadius = radius;
    float h = height / 2;
    Mesh m;
    std::vector<std::array<float, 3>> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        // Bottom and top corners at both edges of this side. The last side ends at a full turn,
        // which closes the ring on the first.
        std::array<float, 3> b0{radius * std::cos(a0), -h, radius * std::sin(a0)},
            b1{radius * std::cos(a1), -h, radius * std::sin(a1)},
            t0{topRadius * std::cos(a0), h, topRadius * std::sin(a0)},
            t1{topRadius * std::cos(a1), h, topRadius * std::sin(a1)};
        // With a top radius of zero t0 and t1 are the same point, so the side is a triangle; a
        // quad would add a triangle without area.
        if (topRadius > 0)
            Polygon(m, {b0, t0, t1, b1});
        else
            Polygon(m, {b0, t0, b1});
        bottom.push_back(b0);
        // Inserting at the front reverses the ring. Rising angles run counter-clockwise seen from
        // below, which suits the bottom cap, so the top cap needs the opposite order to face up.
        top.insert(top.begin(), t0);
    }
    if (topRadius > 0) Face(m, top, {0, 1, 0});
    Face(m, bottom, {0, -1, 0});
    return m;
}

Mesh Gable(float width, float depth, float height) {
    float x = width / 2, z = depth / 2;
    Mesh m;
    Polygon(m, {{x, 0, z}, {x, 0, -z}, {x, height, 0}});
    Polygon(m, {{-x, 0, -z}, {-x, 0, z}, {-x, height, 0}});
    Polygon(m, {{-x, 0, z}, {x, 0, z}, {x, height, 0}, {-x, height, 0}});
    Polygon(m, {{x, 0, -z}, {-x, 0, -z}, {-x, height, 0}, {x, height, 0}});
    Polygon(m, {{-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}});
    return m;
}

// The axis must have length one, or the matrix would also distort the mesh. Turning (1, 0, 0) by
// 90 degrees about +y gives (0, 0, -1). One matrix serves positions and normals because a rotation
// keeps lengths and right angles.
Mesh Rotated(const Mesh& mesh, float ax, float ay, float az, float degrees) {
    float q[4];
    AxisAngle(ax, ay, az, degrees, q);
    // The rotation matrix of the unit quaternion.
    float x = q[0], y = q[1], z = q[2], w = q[3];
    const float r[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)},
                           {2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)},
                           {2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)}};
    Mesh out = mesh;
    auto turn = [&](std::vector<float>& v) {
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            // A copy of the vector, because each row needs all three old components while the loop
            // overwrites them.
            float p[3] = {v[i], v[i + 1], v[i + 2]};
            for (int k = 0; k < 3; ++k)
                v[i + static_cast<size_t>(k)] = r[k][0] * p[0] + r[k][1] * p[1] + r[k][2] * p[2];
        }
    };
    turn(out.positions);
    turn(out.normals);
    return out;
}

Mesh Ball(float radius, int segments) {
    Mesh m;
    // At least two rings, so that the top and bottom rows of triangles are separate rings; 8
    // segments give 4 rings.
    int rings = std::max(2, segments / 2);
    auto at = [&](int ring, int seg) {
        float v = kPi * ring / rings, u = 2 * kPi * seg / segments;
        return std::array<float, 3>{radius * std::sin(v) * std::cos(u), radius * std::cos(v),
                                    radius * std::sin(v) * std::sin(u)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            auto a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At the top pole a and b coincide, and at the bottom c and d do, so those rings take
            // triangles. A quad at the top would also get its normal from two equal corners.
            if (r == 0)
                Polygon(m, {a, c, d});
            else if (r == rings - 1)
                Polygon(m, {a, b, d});
            else
                Polygon(m, {a, b, c, d});
        }
    return m;
}

void AxisAngle(float ax, float ay, float az, float degrees, float out[4]) {
    // Half the angle in radians, as a quaternion needs: 90 degrees gives pi / 4, so s and the w
    // part are both about 0.7071.
    float h = degrees * kPi / 360.0f, s = std::sin(h);
    out[0] = ax * s;
    out[1] = ay * s;
    out[2] = az * s;
    out[3] = std::cos(h);
}

// Nodes are turned into JSON first, adding materials, meshes and buffer data as they are met; then
// the hierarchy is linked, the clips add their data, and the buffer's size is recorded last.
// Indices follow the order of first use, which keeps the output repeatable.
std::string Write(const Scene& scene) {
    Json doc;
    doc["asset"] = {{"version", "2.0"}, {"generator", "kestra make_models"}};
    doc["scene"] = 0;
    doc["bufferViews"] = Json::array();
    doc["accessors"] = Json::array();
    Bin bin;

    // One material per colour, one glTF mesh per (geometry, colour).
    std::map<std::tuple<float, float, float, float>, int> materials;
    std::map<std::pair<int, int>, int> meshes;
    Json jm = Json::array(), jmeshes = Json::array(), jnodes = Json::array();
    // Accessor indices per scene mesh, -1 until its data is written. A mesh used by two red nodes
    // and a blue one is stored once, with two glTF meshes pointing at the same accessors.
    std::vector<int> meshPositions(scene.meshes.size(), -1), meshNormals(scene.meshes.size(), -1),
        meshIndices(scene.meshes.size(), -1);
    for (const Node& n : scene.nodes) {
        Json jn = {{"name", n.name}};
        // A transform part equal to glTF's default is left out.
        if (n.translation[0] || n.translation[1] || n.translation[2])
            jn["translation"] = {n.translation[0], n.translation[1], n.translation[2]};
        if (n.rotation[0] || n.rotation[1] || n.rotation[2] || n.rotation[3] != 1)
            jn["rotation"] = {n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]};
        if (n.scale[0] != 1 || n.scale[1] != 1 || n.scale[2] != 1)
            jn["scale"] = {n.scale[0], n.scale[1], n.scale[2]};
        if (n.mesh >= 0) {
            auto key = std::make_tuple(n.color[0], n.color[1], n.color[2], n.color[3]);
            auto mat = materials.find(key);
            if (mat == materials.end()) {
                jm.push_back({{"pbrMetallicRoughness",
                               {{"baseColorFactor", {n.color[0], n.color[1], n.color[2], n.color[3]}},
                                {"metallicFactor", 0.0},
                                {"roughnessFactor", 0.9}}}});
                mat = materials.emplace(key, static_cast<int>(jm.size()) - 1).first;
            }
            auto mk = std::make_pair(n.mesh, mat->second);
            auto it = meshes.find(mk);
            if (it == meshes.end()) {
                const Mesh& g = scene.meshes[static_cast<size_t>(n.mesh)];
                size_t gi = static_cast<size_t>(n.mesh);
                // Geometry is written on its first use, so a scene mesh that no node names adds
                // nothing to the buffer.
                if (meshPositions[gi] < 0) {
                    meshPositions[gi] = FloatAccessor(bin, doc, g.positions, 3, "VEC3", true, 34962);
                    meshNormals[gi] = FloatAccessor(bin, doc, g.normals, 3, "VEC3", false, 34962);
                    int view = bin.View(g.indices.data(), g.indices.size() * 4, doc["bufferViews"], 34963);
                    doc["accessors"].push_back({{"bufferView", view},
                                                {"componentType", 5125},
                                                {"count", g.indices.size()},
                                                {"type", "SCALAR"}});
                    meshIndices[gi] = static_cast<int>(doc["accessors"].size()) - 1;
                }
                jmeshes.push_back(
                    {{"primitives",
                      {{{"attributes", {{"POSITION", meshPositions[gi]}, {"NORMAL", meshNormals[gi]}}},
                        {"indices", meshIndices[gi]},
                        {"material", mat->second}}}}});
                it = meshes.emplace(mk, static_cast<int>(jmeshes.size()) - 1).first;
            }
            jn["mesh"] = it->second;
        }
        jnodes.push_back(jn);
    }
    Json roots = Json::array();
    // A second pass, because a parent may come later in the list than its child. Scene and glTF
    // node indices are the same, as each node added one entry in order; a parent index must lie
    // within the list.
    for (size_t i = 0; i < scene.nodes.size(); ++i) {
        int p = scene.nodes[i].parent;
        if (p < 0)
            roots.push_back(i);
        else
            jnodes[static_cast<size_t>(p)]["children"].push_back(i);
    }
    doc["scenes"] = {{{"nodes", roots}}};
    doc["nodes"] = jnodes;
    // glTF does not allow these arrays to be empty, so they are left out instead.
    if (!jmeshes.empty()) doc["meshes"] = jmeshes;
    if (!jm.empty()) doc["materials"] = jm;

    if (!scene.clips.empty()) {
        Json anims = Json::array();
        for (const Clip& c : scene.clips) {
            Json samplers = Json::array(), channels = Json::array();
            for (const Channel& ch : c.channels) {
                // Times carry bounds because glTF requires min and max on a sampler's input. Their
                // target is 0, as this is not vertex data.
                int in = FloatAccessor(bin, doc, ch.times, 1, "SCALAR", true, 0);
                // Rotation keys hold four floats and the others three, so 5 rotation times need 20
                // values.
                int out = FloatAccessor(bin, doc, ch.values, ch.path == "rotation" ? 4 : 3,
                                        ch.path == "rotation" ? "VEC4" : "VEC3", false, 0);
                samplers.push_back(
                    {{"input", in}, {"output", out}, {"interpolation", ch.step ? "STEP" : "LINEAR"}});
                // Refers to the sampler just pushed, so the channel must be added after it.
                channels.push_back(
                    {{"sampler", samplers.size() - 1}, {"target", {{"node", ch.node}, {"path", ch.path}}}});
            }
            anims.push_back({{"name", c.name}, {"channels", channels}, {"samplers", samplers}});
        }
        doc["animations"] = anims;
    }
    while (bin.bytes_.size() % 4) bin.bytes_.push_back(0);
    // Set after the last data and padding, so that it equals the length of the binary chunk below.
    doc["buffers"] = {{{"byteLength", bin.bytes_.size()}}};

    // Chunk lengths must be multiples of four; the text is filled with spaces, which JSON ignores
    // at its end.
    std::string json = doc.dump();
    while (json.size() % 4) json.push_back(' ');
    // Low byte first on any host, as the format demands: 0x46546C67 becomes 67 6C 54 46, the
    // letters "glTF".
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    std::string out;
    u32(out, 0x46546C67);  // "glTF"
    u32(out, 2);
    // The whole file: a 12-byte header, then an 8-byte length and type before each chunk. With 400
    // bytes of JSON and 96 of data it is 524.
    u32(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.bytes_.size()));
    u32(out, static_cast<uint32_t>(json.size()));
    u32(out, 0x4E4F534A);  // "JSON"
    out += json;
    u32(out, static_cast<uint32_t>(bin.bytes_.size()));
    u32(out, 0x004E4942);  // "BIN"
    out += bin.bytes_;
    return out;
}

// Opening truncates the file, so old content is gone even if the write then fails. `error` may be
// null when the caller wants no message.
bool WriteFile(const Scene& scene, const std::string& path, std::string* error) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    std::string bytes = Write(scene);
    if (!f || !f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace glb
