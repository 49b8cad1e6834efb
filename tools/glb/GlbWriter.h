// Writes glTF 2.0 binaries (.glb) from a small scene description: named nodes in a hierarchy,
// each with at most one mesh in one flat base colour, and animation clips of node translation,
// rotation and scale. Coordinates are glTF's own (right-handed, +y up, the model's front +z,
// counter-clockwise front faces). The output depends only on the input, byte for byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glb {

struct Mesh {
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;
    std::vector<uint32_t> indices;
    // Appends another mesh moved by `offset`.
    void Append(const Mesh& other, float ox = 0, float oy = 0, float oz = 0);
};

// An axis-aligned box of that size centred on the origin (flat faces).
Mesh Box(float sx, float sy, float sz);
// A cylinder along y from -h/2 to h/2 with `segments` flat sides; `topRadius` gives a cone or a
// tapered post (0: a point).
Mesh Cylinder(float radius, float height, int segments, float topRadius = -1);
// A low-poly ball of that radius (flat faces).
Mesh Ball(float radius, int segments);
// A gable: a triangular prism `width` along x on a base `depth` along z (centred), its ridge
// `height` above the base (y = 0).
Mesh Gable(float width, float depth, float height);
// The mesh turned by `degrees` about a unit axis through the origin (positions and normals).
Mesh Rotated(const Mesh& mesh, float ax, float ay, float az, float degrees);

struct Node {
    std::string name;
    int parent = -1;
    float translation[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
    float scale[3] = {1, 1, 1};
    int mesh = -1;                           // index into Scene::meshes
    float color[4] = {0.8f, 0.8f, 0.8f, 1};  // the mesh's base colour
};

struct Channel {
    int node = 0;
    std::string path;  // "translation", "rotation" or "scale"
    std::vector<float> times;
    std::vector<float> values;  // 3 (or 4 for rotation) per time
    bool step = false;
};

struct Clip {
    std::string name;
    std::vector<Channel> channels;
};

struct Scene {
    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<Clip> clips;
    int AddMesh(Mesh m) {
        meshes.push_back(std::move(m));
        return static_cast<int>(meshes.size()) - 1;
    }
    int AddNode(Node n) {
        nodes.push_back(std::move(n));
        return static_cast<int>(nodes.size()) - 1;
    }
};

// The .glb bytes of the scene.
std::string Write(const Scene& scene);
// Writes the scene to a file; false with a message when it cannot.
bool WriteFile(const Scene& scene, const std::string& path, std::string* error);

// A quaternion (x, y, z, w) of `degrees` about a unit axis.
void AxisAngle(float ax, float ay, float az, float degrees, float out[4]);

}  // namespace glb
