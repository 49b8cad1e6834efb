// Index: poses (sampling clips, node matrices); the file cache and the reader behind it.
#include "platform/render/ModelAsset.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kestra {

namespace {
ModelReader reader = nullptr;
}  // namespace

// Affects only files not yet cached; LoadModelFile keeps returning what an earlier reader
// produced.
void SetModelReader(ModelReader read) {
    reader = read;
}

// The first match wins when names repeat, and -1 means none.
int ModelAsset::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

const ModelClip* ModelAsset::FindClip(const std::string& name) const {
    for (const ModelClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

ModelPose ModelAsset::RestPose() const {
    ModelPose p;
    for (const ModelNode& n : nodes) {
        p.position.push_back(n.position);
        p.rotation.push_back(n.rotation);
        p.scale.push_back(n.scale);
    }
    return p;
}

// Writes only the nodes the clip has channels for; the others keep what the pose already held.
// Every channel needs at least one key, and channels for nodes beyond the pose are skipped.
void ModelAsset::Sample(const ModelClip& clip, float time, ModelPose& pose) const {
    for (const ModelChannel& ch : clip.channels) {
        size_t node = static_cast<size_t>(ch.node);
        if (node >= pose.position.size()) continue;
        size_t width = ch.path == ModelChannelPath::Rotation ? 4 : 3;
        // The key at or before `time` and the one after it.
        size_t hi =
            static_cast<size_t>(std::upper_bound(ch.times.begin(), ch.times.end(), time) - ch.times.begin());
        // With keys at 0, 0.5 and 1, time 0.7 gives hi = 2, so a = 1, b = 2 and t = 0.4. Before
        // the first key or after the last, a equals b and that key's value holds.
        size_t a = hi == 0 ? 0 : hi - 1, b = std::min(hi, ch.times.size() - 1);
        float t = 0;
        if (a != b && !ch.step)
            t = Clamp01((time - ch.times[a]) / std::max(ch.times[b] - ch.times[a], 1e-6f));
        const float* va = &ch.values[a * width];
        const float* vb = &ch.values[b * width];
        if (ch.path == ModelChannelPath::Rotation) {
            pose.rotation[node] =
                Slerp(Quat(va[0], va[1], va[2], va[3]), Quat(vb[0], vb[1], vb[2], vb[3]), t).Normalized();
        } else {
            Vec3 v = Lerp(Vec3{va[0], va[1], va[2]}, Vec3{vb[0], vb[1], vb[2]}, t);
            (ch.path == ModelChannelPath::Translation ? pose.position : pose.scale)[node] = v;
        }
    }
}

// The pose must have an entry for each node reached, and the hierarchy must be free of cycles, or
// the walk would not end.
void ModelAsset::NodeMatrices(const ModelPose& pose, std::vector<Mat4>& out) const {
    out.assign(nodes.size(), Mat4{});
    // Depth-first from the roots, so a parent's matrix is ready before its children's. Nodes
    // outside the default scene keep a zero matrix and are not drawn.
    for (Mat4& m : out) m.m[15] = 0;
    std::vector<std::pair<int, Mat4>> stack;
    // Pushed in reverse so that roots, and children below, come off the stack in their listed
    // order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back({*it, Mat4{}});
    while (!stack.empty()) {
        // Copies the entry, since pop_back destroys the original.
        auto [i, parent] = stack.back();
        stack.pop_back();
        size_t n = static_cast<size_t>(i);
        out[n] = parent * Mat4::TRS(pose.position[n], pose.rotation[n], pose.scale[n]);
        for (auto c = nodes[n].children.rbegin(); c != nodes[n].children.rend(); ++c)
            stack.push_back({*c, out[n]});
    }
}

// The cache is keyed by the path as spelled and holds its assets until the program ends, so a file
// changed on disk is not read again. Failures are not stored, so a later call tries once more.
std::shared_ptr<const ModelAsset> LoadModelFile(const std::string& file, std::string* error) {
    static std::map<std::string, std::shared_ptr<const ModelAsset>> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    // Stands as the reason when there is no reader; otherwise the reader has `why` to fill.
    std::string why = "no glTF reader is installed";
    std::shared_ptr<const ModelAsset> asset = reader ? reader(file, &why) : nullptr;
    if (!asset) {
        if (error) *error = "model '" + file + "': " + why;
        return nullptr;
    }
    cache.emplace(file, asset);
    return asset;
}

}  // namespace kestra
