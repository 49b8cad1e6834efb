// A model read from a glTF 2.0 file (.glb or .gltf): its node hierarchy with rest transforms,
// its meshes (one flat base colour per primitive) and its animation clips of node translation,
// rotation and scale. Loading needs no GPU: headless runs and the validator read the model for
// its bounds and clips, and only the renderer uploads the meshes.
//
// glTF is right-handed with the model's front along +z; this engine is left-handed with +z
// forward, so the loader mirrors x (positions, normals, translations, rotations) and reverses
// the triangle winding. A model then faces +z in both.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Meshes.h"

namespace kestra {

struct ModelPrimitive {
    MeshData mesh;
    Color color = Color::White();  // the material's base colour factor
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    int mesh = -1;  // index into ModelAsset::meshes
};

enum class ModelChannelPath { Translation, Rotation, Scale };

struct ModelChannel {
    int node = 0;
    ModelChannelPath path = ModelChannelPath::Translation;
    bool step = false;  // STEP interpolation; LINEAR otherwise
    std::vector<float> times;
    std::vector<float> values;  // 3 per key (4 for rotation)
};

struct ModelClip {
    std::string name;
    float duration = 0;
    std::vector<ModelChannel> channels;
};

// Node transforms at one moment; starts as the rest pose.
struct ModelPose {
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
};

struct ModelAsset {
    std::string file;
    std::vector<ModelNode> nodes;
    std::vector<int> roots;  // nodes of the default scene, in order
    std::vector<std::vector<ModelPrimitive>> meshes;
    std::vector<ModelClip> clips;
    Vec3 boundsMin{}, boundsMax{};  // of every mesh in the rest pose, in model space

    int FindNode(const std::string& name) const;
    const ModelClip* FindClip(const std::string& name) const;
    ModelPose RestPose() const;
    // Sets the pose of every node a clip animates to its value at `time` (clamped to the clip).
    void Sample(const ModelClip& clip, float time, ModelPose& pose) const;
    // Model-space matrices of every node for a pose (parents before children).
    void NodeMatrices(const ModelPose& pose, std::vector<Mat4>& out) const;
};

// Reads a model file; nothing with "model '<file>': <reason>" in `error` when the file is missing,
// is not glTF or holds data this loader cannot use. Files are read once and kept.
std::shared_ptr<const ModelAsset> LoadModelFile(const std::string& file, std::string* error);

// Reading glTF (tinygltf) lives in a module of its own (libkestra-models.so), which the game's
// binary loads when the first model is read, so that a run showing no model never maps tinygltf;
// programs that link it in whole have it from the start. A reader gives the asset, or nullptr
// with what is wrong with the file.
using ModelReader = std::shared_ptr<ModelAsset> (*)(const std::string& file, std::string* error);
void SetModelReader(ModelReader read);

// The function by which the models module hands over its reader:
//   extern "C" ModelReader kestra_model_reader();
inline constexpr const char* kModelReaderEntry = "kestra_model_reader";
using ModelReaderEntry = ModelReader (*)();

}  // namespace kestra
