// Reads glTF 2.0 files with tinygltf into model assets; built into the models module.
// Index: reading accessors; nodes, meshes and clips from tinygltf's model; files confined to the
// model's folder; the whole read; the module's entry.
#include "platform/backends/gltf/GltfReader.h"

#include <stb_image.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/ReadLimits.h"
#include "platform/core/Value.h"

namespace kestra {

namespace {

// Thrown by the helpers below with a message that names the faulty part of the model.
// ReadGltfModel catches it and turns it into a null result plus text, so the helpers can stop at
// any depth without passing an error back.
struct LoadError {
    std::string message;
};

// A model, or a buffer file it names, larger than this is not one of ours.
constexpr uintmax_t kMaxFileBytes = uintmax_t{256} << 20;

// What the model may still make: each accessor read takes its elements from these, so that a
// file cannot make the reader allocate more than the read limits allow.
struct Budget {
    // Spent by Floats, so not by positions alone: normals, key times and key values draw on it
    // too. A primitive of 1000 positions with 1000 normals takes 2000.
    uint64_t vertices;
    // Spent by Indices, and by ReadMesh when it makes up indices for a primitive that has none.
    uint64_t indices;
};

// The bytes of accessor `a` as `count` elements of `elem` bytes each `stride` bytes apart: its
// offset within the view and the view's within the buffer, or an error naming the field that
// reaches past the end. Every size is checked by subtraction and division, never by a sum or a
// product that could wrap.
size_t AccessorStart(const tinygltf::Model& m, const tinygltf::Accessor& a, size_t elem,
                     const std::string& what, size_t* strideOut) {
    // Only the upper bound is checked here. A negative view index must be dealt with by the caller
    // before the call: Floats returns zeros for it and Indices refuses it.
    if (a.bufferView >= static_cast<int>(m.bufferViews.size()))
        throw LoadError{what + ": buffer view " + std::to_string(a.bufferView) + " does not exist"};
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
        throw LoadError{what + ": buffer " + std::to_string(v.buffer) + " does not exist"};
    const size_t bufferSize = m.buffers[static_cast<size_t>(v.buffer)].data.size();
    const std::string view = what + ": buffer view " + std::to_string(a.bufferView);
    if (v.byteOffset > bufferSize) throw LoadError{view + " byteOffset is past the end of its buffer"};
    if (v.byteLength > bufferSize - v.byteOffset)
        throw LoadError{view + " byteLength reaches past the end of its buffer"};
    // A stride of 0 means the elements lie end to end, so it is let through and replaced by the
    // element's size below. That also keeps the later division by the stride from dividing by
    // zero.
    if (v.byteStride != 0 && v.byteStride < elem)
        throw LoadError{view + " byteStride " + std::to_string(v.byteStride) + " is shorter than an element"};
    const size_t stride = v.byteStride ? v.byteStride : elem;
    if (a.byteOffset > v.byteLength) throw LoadError{what + " byteOffset is past the end of its buffer view"};
    // With 96 bytes of room, elements of 12 bytes and a stride of 16, (96 - 12) / 16 = 5, so up to
    // 6 elements pass: the sixth starts at 80 and ends at 92. A seventh would end at 108. The test
    // for room < elem must come first, or room - elem would wrap.
    const size_t room = v.byteLength - a.byteOffset;
    // The last element starts (count - 1) strides in and must end within the view.
    if (a.count > 0 && (room < elem || a.count - 1 > (room - elem) / stride))
        throw LoadError{what + " count " + std::to_string(a.count) +
                        " reaches past the end of its buffer view"};
    *strideOut = stride;
    // This sum cannot wrap: the checks above keep the accessor's offset within the view and the
    // view within the buffer. With a count of 0 it may equal the buffer's size, so it is only to
    // be used for elements that exist.
    return v.byteOffset + a.byteOffset;
}

// Call this before allocating for `count` elements. The comparison comes before the subtraction
// because `left` is unsigned and would otherwise wrap to a huge allowance.
void Take(uint64_t& left, size_t count, const char* kind, const std::string& what) {
    if (count > left)
        throw LoadError{what + " count " + std::to_string(count) + " is more " + kind +
                        " than the model may have"};
    left -= count;
}

// The elements of an accessor as floats (normalised integers are scaled to 0..1).
std::vector<float> Floats(const tinygltf::Model& m, int index, int wantWidth, Budget& budget,
                          const std::string& what) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        throw LoadError{what + " refers to accessor " + std::to_string(index) + ", which does not exist"};
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    const std::string field = what + " (accessor " + std::to_string(index) + ")";
    int width = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
    // Callers step through the result in fixed groups of `wantWidth` floats, so another width is
    // refused rather than padded or cut.
    if (width != wantWidth)
        throw LoadError{what + " has " + std::to_string(width) + " components, not " +
                        std::to_string(wantWidth)};
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size <= 0) throw LoadError{what + " has an unknown component type"};
    // These are the only types the switch below handles, which is why its default case can take
    // the value to be an unsigned short. Accepting another type here needs a case of its own
    // there.
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
        a.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT)
        throw LoadError{what + " has a component type this loader does not read"};
    // Elements without a buffer view are zeros that take no room in the file: the budget alone
    // bounds them.
    Take(budget.vertices, a.count, "elements", field);
    if (a.bufferView < 0) return std::vector<float>(a.count * static_cast<size_t>(width), 0.0f);
    const size_t elem = static_cast<size_t>(size) * static_cast<size_t>(width);
    size_t stride = 0;
    const size_t start = AccessorStart(m, a, elem, field, &stride);
    const std::vector<unsigned char>& data =
        m.buffers[static_cast<size_t>(m.bufferViews[static_cast<size_t>(a.bufferView)].buffer)].data;
    std::vector<float> out(a.count * static_cast<size_t>(width), 0.0f);
    for (size_t i = 0; i < a.count; ++i)
        for (int k = 0; k < width; ++k) {
            // The offset is worked out in bytes from data checked by AccessorStart. It need not be
            // aligned for a float or a short, so wider values are copied out with memcpy rather
            // than read through a cast pointer.
            const unsigned char* p = &data[start + i * stride + static_cast<size_t>(k * size)];
            float f = 0;
            switch (a.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    std::memcpy(&f, p, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A normalized byte of 51 becomes 51 / 255 = 0.2; one that is not normalized
                    // stays 51.
                    f = *p / (a.normalized ? 255.0f : 1.0f);
                    break;
                default: {
                    uint16_t u;
                    std::memcpy(&u, p, 2);
                    f = u / (a.normalized ? 65535.0f : 1.0f);
                    break;
                }
            }
            out[i * static_cast<size_t>(width) + static_cast<size_t>(k)] = f;
        }
    return out;
}

// Indices are kept as integers instead of going through Floats, because a float cannot hold every
// whole number above 16777216. Narrower types are widened to 32 bits. Whether an index names an
// existing vertex is not known here; ReadMesh checks that against its vertex count.
std::vector<uint32_t> Indices(const tinygltf::Model& m, int index, Budget& budget, const std::string& what) {
    if (index < 0 || index >= static_cast<int>(m.accessors.size()))
        throw LoadError{what + " refers to accessor " + std::to_string(index) + ", which does not exist"};
    const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
    const std::string field = what + " (accessor " + std::to_string(index) + ")";
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0)
        throw LoadError{what + " is not a list of indices"};
    int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
    if (size != 1 && size != 2 && size != 4) throw LoadError{what + " has an unknown index type"};
    Take(budget.indices, a.count, "indices", field);
    size_t stride = 0;
    const size_t start = AccessorStart(m, a, static_cast<size_t>(size), field, &stride);
    const std::vector<unsigned char>& data =
        m.buffers[static_cast<size_t>(m.bufferViews[static_cast<size_t>(a.bufferView)].buffer)].data;
    std::vector<uint32_t> out(a.count);
    for (size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = &data[start + i * stride];
        uint32_t u = 0;
        if (size == 1) u = *p;
        if (size == 2) {
            uint16_t s;
            std::memcpy(&s, p, 2);
            u = s;
        }
        if (size == 4) std::memcpy(&u, p, 4);
        out[i] = u;
    }
    return out;
}

// glTF to engine space: mirror x.
Vec3 Mirror(Vec3 v) {
    // The mirror is applied alike to node positions, vertices, normals and translation keys.
    // Leaving one of them out would put that part on the wrong side of the rest.
    return {-v.x, v.y, v.z};
}
Quat Mirror(Quat q) {
    // A mirror in x keeps turns about x and reverses those about y and z. A quarter turn about y,
    // (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). ReadClip flips the same two components
    // in rotation keys.
    return {q.x, -q.y, -q.z, q.w};
}

Quat FromMatrix(const float r[9]) {  // column-major 3x3, orthonormal
    // Each branch takes the root for the quaternion's largest component and divides the others by
    // it, so the divisor stays well away from zero. The identity has a trace of 3, so s = 4 and w
    // = 1. A half turn about x has the diagonal 1, -1, -1 and a trace of -1, so the second branch
    // gives s = 4 and x = 1, where the first would divide by zero.
    float m00 = r[0], m11 = r[4], m22 = r[8];
    float tr = m00 + m11 + m22;
    Quat q;
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(r[5] - r[7]) / s, (r[6] - r[2]) / s, (r[1] - r[3]) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (r[3] + r[1]) / s, (r[6] + r[2]) / s, (r[5] - r[7]) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(r[3] + r[1]) / s, 0.25f * s, (r[7] + r[5]) / s, (r[6] - r[2]) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(r[6] + r[2]) / s, (r[7] + r[5]) / s, 0.25f * s, (r[1] - r[3]) / s};
    }
    return q.Normalized();
}

void ReadNode(const tinygltf::Node& n, ModelNode& out) {
    // Fills in the name, the mesh and the local pose only. Parent and children belong to Read,
    // which may already have set this node's parent when it is called, so they must not be reset
    // here.
    out.name = n.name;
    out.mesh = n.mesh;
    Vec3 t{}, s{1, 1, 1};
    Quat r{};
    // A full matrix takes precedence over separate translation, rotation and scale. It is split
    // into those three because ModelNode stores a pose that way.
    if (n.matrix.size() == 16) {
        float m[16];
        for (int i = 0; i < 16; ++i) m[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        t = {m[12], m[13], m[14]};
        Vec3 c[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
        // The lengths of the first three columns are the scale. Columns (2, 0, 0), (0, 3, 0) and
        // (0, 0, 1) give a scale of 2, 3, 1 and leave the identity as the rotation.
        s = {c[0].Length(), c[1].Length(), c[2].Length()};
        float rot[9];
        for (int i = 0; i < 3; ++i) {
            // A column of zero length is divided by 1 instead, so that a node scaled to nothing
            // gives no NaN. The indexing relies on x, y and z lying next to each other in Vec3.
            float l = (&s.x)[i] > 0 ? (&s.x)[i] : 1;
            rot[3 * i] = c[i].x / l;
            rot[3 * i + 1] = c[i].y / l;
            rot[3 * i + 2] = c[i].z / l;
        }
        r = FromMatrix(rot);
    } else {
        if (n.translation.size() == 3)
            t = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                 static_cast<float>(n.translation[2])};
        if (n.rotation.size() == 4)
            r = Quat(static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                     static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3]))
                    .Normalized();
        if (n.scale.size() == 3)
            s = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                 static_cast<float>(n.scale[2])};
    }
    out.position = Mirror(t);
    out.rotation = Mirror(r);
    // Scale needs no mirroring: flipping x before and after a scale along the axes cancels out.
    out.scale = s;
}

std::vector<ModelPrimitive> ReadMesh(const tinygltf::Model& m, size_t index, Budget& budget) {
    const tinygltf::Mesh& mesh = m.meshes[index];
    std::string where = "mesh " + std::to_string(index) + (mesh.name.empty() ? "" : " '" + mesh.name + "'");
    std::vector<ModelPrimitive> out;
    for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
        const tinygltf::Primitive& p = mesh.primitives[pi];
        std::string what = where + " primitive " + std::to_string(pi);
        // A mode of -1 means the file left it unset, for which glTF's default is triangles.
        if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES)
            throw LoadError{what + " is not made of triangles"};
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) throw LoadError{what + " has no positions"};
        std::vector<float> xyz = Floats(m, pos->second, 3, budget, what + " positions");
        ModelPrimitive prim;
        size_t count = xyz.size() / 3;
        for (size_t i = 0; i < count; ++i)
            prim.mesh.positions.push_back(Mirror(Vec3{xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]}));
        if (p.indices >= 0) {
            prim.mesh.indices = Indices(m, p.indices, budget, what + " indices");
        } else {
            // A primitive without indices uses its vertices in order. The list made for it is not
            // in the file, but it takes memory all the same, so it is charged to the index budget.
            Take(budget.indices, count, "indices", what + " positions");
            for (size_t i = 0; i < count; ++i) prim.mesh.indices.push_back(static_cast<uint32_t>(i));
        }
        if (prim.mesh.indices.size() % 3) throw LoadError{what + " has a partial triangle"};
        // This must come before the corner swap's result is used for normals below, since those
        // loops look up positions by index without a further check.
        for (uint32_t i : prim.mesh.indices)
            if (i >= count) throw LoadError{what + " has an index past its vertices"};
        // Mirroring reverses the sense of every triangle: swap two corners to keep faces outward.
        for (size_t t = 0; t + 2 < prim.mesh.indices.size(); t += 3)
            std::swap(prim.mesh.indices[t + 1], prim.mesh.indices[t + 2]);
        auto nrm = p.attributes.find("NORMAL");
        if (nrm != p.attributes.end()) {
            std::vector<float> n = Floats(m, nrm->second, 3, budget, what + " normals");
            // A difference either way is refused. The loop below reads three floats of normal for
            // each position.
            if (n.size() != xyz.size()) throw LoadError{what + " has fewer normals than positions"};
            for (size_t i = 0; i < count; ++i)
                prim.mesh.normals.push_back(Mirror(Vec3{n[3 * i], n[3 * i + 1], n[3 * i + 2]}).Normalized());
        } else {
            // Without normals in the file, each vertex sums the cross products of the triangles it
            // belongs to. A cross product is as long as twice the triangle's area, so large faces
            // count for more, and shared vertices come out smooth. This uses the mirrored
            // positions and the swapped corners together; with only one of the two changes the
            // normals would point inward.
            prim.mesh.normals.assign(count, Vec3{});
            for (size_t t = 0; t + 2 < prim.mesh.indices.size(); t += 3) {
                Vec3 a = prim.mesh.positions[prim.mesh.indices[t]],
                     b = prim.mesh.positions[prim.mesh.indices[t + 1]],
                     c = prim.mesh.positions[prim.mesh.indices[t + 2]];
                Vec3 f = (b - a).Cross(c - a);
                for (int k = 0; k < 3; ++k)
                    prim.mesh.normals[prim.mesh.indices[t + static_cast<size_t>(k)]] += f;
            }
            // A vertex that no triangle uses, or whose faces cancel out or have no area, has a sum
            // of zero and no direction to normalize, so it is given up.
            for (Vec3& v : prim.mesh.normals) v = v.SqrLength() > 0 ? v.Normalized() : Vec3::Up();
        }
        // Only the base colour factor is taken from a material. With no material, or an index
        // outside the list, the primitive keeps ModelPrimitive's own default colour.
        if (p.material >= 0 && p.material < static_cast<int>(m.materials.size())) {
            const auto& f = m.materials[static_cast<size_t>(p.material)].pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                prim.color = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]),
                              static_cast<float>(f[3])};
        }
        out.push_back(std::move(prim));
    }
    return out;
}

ModelClip ReadClip(const tinygltf::Model& m, size_t index, size_t nodeCount, Budget& budget) {
    const tinygltf::Animation& a = m.animations[index];
    ModelClip clip;
    // The index keeps unnamed clips apart: the third one of a file, if unnamed, is called Clip2.
    clip.name = a.name.empty() ? "Clip" + std::to_string(index) : a.name;
    std::string where = "clip '" + clip.name + "'";
    for (const tinygltf::AnimationChannel& c : a.channels) {
        if (c.target_path == "weights") continue;  // morph targets: not drawn here
        if (c.target_node < 0 || static_cast<size_t>(c.target_node) >= nodeCount)
            throw LoadError{where + " animates node " + std::to_string(c.target_node) +
                            ", which does not exist"};
        if (c.sampler < 0 || c.sampler >= static_cast<int>(a.samplers.size()))
            throw LoadError{where + " refers to a sampler that does not exist"};
        const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(c.sampler)];
        ModelChannel ch;
        ch.node = c.target_node;
        int width = 3;
        if (c.target_path == "translation") {
            ch.path = ModelChannelPath::Translation;
        } else if (c.target_path == "rotation") {
            ch.path = ModelChannelPath::Rotation;
            width = 4;
        } else if (c.target_path == "scale") {
            ch.path = ModelChannelPath::Scale;
        } else {
            throw LoadError{where + " animates '" + c.target_path + "', which is not a node property"};
        }
        // Cubic-spline output holds three values a key (a tangent in, the value, a tangent out),
        // which does not fit the one value a key that ModelChannel is given here.
        if (s.interpolation == "CUBICSPLINE")
            throw LoadError{where + " uses cubic-spline keys, which this loader does not read"};
        // Anything else that gets this far is treated as linear.
        ch.step = s.interpolation == "STEP";
        ch.times = Floats(m, s.input, 1, budget, where + " key times");
        ch.values = Floats(m, s.output, width, budget, where + " key values");
        // Ten rotation keys need exactly 40 floats. The test also makes sure there is at least one
        // key, which the call to back() below depends on.
        if (ch.times.empty() || ch.values.size() != ch.times.size() * static_cast<size_t>(width))
            throw LoadError{where + " has keys without values"};
        // The same mirror as Mirror applies to nodes, done in place on the flat key values: x for
        // a translation, y and z for a rotation, nothing for a scale. A clip left unmirrored would
        // not match the rest pose.
        for (size_t i = 0; i < ch.times.size(); ++i) {
            float* v = &ch.values[i * static_cast<size_t>(width)];
            if (ch.path == ModelChannelPath::Translation) v[0] = -v[0];
            if (ch.path == ModelChannelPath::Rotation) {
                v[1] = -v[1];
                v[2] = -v[2];
            }
        }
        // The clip lasts as long as its longest channel. The last key stands for the latest one,
        // which relies on key times rising, as glTF requires.
        clip.duration = std::max(clip.duration, ch.times.back());
        clip.channels.push_back(std::move(ch));
    }
    return clip;
}

// A model may name further files (buffers, pictures) by relative address. It reads only files in
// its own folder or below, and file names are taken as they are: no home-folder or variable
// expansion, and nothing is ever written.
struct Confinement {
    // Must be absolute and canonical, since Allows compares it by its text with a path in that
    // form. Read prepares it so.
    std::filesystem::path folder;
    bool Allows(const std::string& path) const {
        std::error_code ec;
        // Resolves links and ".." first, so that a link is judged by where it leads. For the
        // folder /m/car, the path /m/car/tex/../a.bin comes out as a.bin and is allowed, while
        // /m/b.bin comes out as ../b.bin and is refused. An empty result, when no relative path
        // exists, is refused as well.
        auto real = std::filesystem::weakly_canonical(path, ec);
        if (ec) return false;
        auto rel = real.lexically_relative(folder);
        return !rel.empty() && *rel.begin() != "..";
    }
};

tinygltf::FsCallbacks ConfinedFiles(Confinement& confinement) {
    tinygltf::FsCallbacks fs{};
    // The loader is handed a pointer and not a copy, so the Confinement has to outlive the
    // loading. In Read both are locals of the same scope.
    fs.user_data = &confinement;
    // Whether a file exists says nothing of its contents; reading is what is refused.
    fs.FileExists = [](const std::string& path, void*) { return std::filesystem::is_regular_file(path); };
    fs.ExpandFilePath = [](const std::string& path, void*) { return path; };
    fs.ReadWholeFile = [](std::vector<unsigned char>* out, std::string* err, const std::string& path,
                          void* user) {
        if (!static_cast<Confinement*>(user)->Allows(path)) {
            if (err) *err += "refers to '" + path + "', outside the model's folder";
            return false;
        }
        std::error_code ec;
        // The size is asked for before reading, so that an oversized buffer file is turned away
        // before memory is set aside for it.
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxFileBytes) {
            if (err) *err += "refers to '" + path + "', which is not a file of at most 256 MB";
            return false;
        }
        return tinygltf::ReadWholeFile(out, err, path, nullptr);
    };
    fs.WriteWholeFile = [](std::string* err, const std::string&, const std::vector<unsigned char>&, void*) {
        if (err) *err += "models are never written";
        return false;
    };
    return fs;
}

// Pictures inside a model are not drawn: their size is checked against the limit from their
// header, and they are never decoded.
bool CheckImage(tinygltf::Image* image, const int index, std::string* err, std::string*, int, int,
                const unsigned char* bytes, int size, void* user) {
    // This is the ReadLimits that Read passes to SetImageLoader, so it must stay alive until
    // loading is done.
    const ReadLimits& limits = *static_cast<const ReadLimits*>(user);
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels) || w <= 0 || h <= 0) {
        if (err)
            *err += "image " + std::to_string(index) + " is not a picture whose size can be read (" +
                    (stbi_failure_reason() ? stbi_failure_reason() : "unknown format") + ")";
        return false;
    }
    if (!FitsIn(static_cast<uint64_t>(w), static_cast<uint64_t>(h), limits.imagePixels)) {
        if (err)
            *err += "image " + std::to_string(index) + " is " + std::to_string(w) + " x " +
                    std::to_string(h) + " pixels, more than the " + std::to_string(limits.imagePixels) +
                    " a model's picture may have";
        return false;
    }
    // The image keeps its dimensions while its pixel data is left empty; returning true lets the
    // rest of the model load.
    image->width = w;
    image->height = h;
    image->component = channels;
    return true;
}

// The deepest nesting of arrays and objects in JSON text, stopping once past `limit` (strings
// are skipped, so brackets inside them do not count).
int JsonDepth(const char* text, size_t size, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that an escaped quote does not end the string and
            // turn the brackets after it into nesting.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // The result is then limit + 1, which is enough for the caller's comparison. For
            // {"a":[1,[2]]} the depth is 3; with a limit of 2 the scan stops at the inner bracket.
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// The JSON of a glTF file: the whole of a text file, the first chunk of a binary one.
std::string_view JsonOf(const std::string& bytes, bool binary) {
    if (!binary) return bytes;
    // A binary file starts with a 12-byte header, then the first chunk's 4-byte length and 4-byte
    // type, so its JSON begins at byte 20.
    if (bytes.size() < 20) return {};
    uint32_t length = 0;
    std::memcpy(&length, bytes.data() + 12, 4);
    // The length comes from the file and is cut to what is there: a claimed 100 bytes in a file of
    // 50 gives 30. The view points into `bytes`, which must outlive it.
    return std::string_view(bytes).substr(20, std::min<size_t>(length, bytes.size() - 20));
}

// The order matters: size and nesting are checked before tinygltf parses the data, node links
// before they are walked, and node mesh indices before the bounds look meshes up. A failure at any
// step throws, so no half-built asset is returned.
std::shared_ptr<ModelAsset> Read(const std::string& file) {
    if (!std::filesystem::is_regular_file(file)) throw LoadError{"the file does not exist"};
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(file, ec);
    if (ec || fileSize > kMaxFileBytes) throw LoadError{"the file is larger than 256 MB"};
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in && !in.eof()) throw LoadError{"the file cannot be read"};
    }
    const bool binary = std::filesystem::path(file).extension() == ".glb";
    // tinygltf's JSON reading recurses with the nesting: deeper than any other JSON we read is
    // refused before it is handed over.
    const std::string_view json = JsonOf(bytes, binary);
    if (JsonDepth(json.data(), json.size(), kMaxJsonDepth) > kMaxJsonDepth)
        throw LoadError{"its JSON is nested more than " + std::to_string(kMaxJsonDepth) + " levels deep"};
    // The canonical folder serves both as the base that file names in the model are resolved
    // against and as the boundary in Confinement.
    const std::string folder =
        std::filesystem::weakly_canonical(std::filesystem::path(file)).parent_path().string();
    Confinement confinement{folder};
    ReadLimits limits = CurrentReadLimits();
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks(ConfinedFiles(confinement));
    loader.SetImageLoader(&CheckImage, &limits);
    tinygltf::Model m;
    std::string err, warn;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned int>(bytes.size());
    bool ok = binary ? loader.LoadBinaryFromMemory(&m, &err, &warn, data, size, folder)
                     : loader.LoadASCIIFromString(&m, &err, &warn, bytes.data(), size, folder);
    if (!ok) throw LoadError{"not a readable glTF file" + (err.empty() ? std::string() : ": " + err)};
    // One budget serves the whole model: meshes draw on it first, then clips with what is left.
    // Ten meshes share the allowance rather than having it each.
    Budget budget{limits.modelVertices, limits.modelIndices};
    auto asset = std::make_shared<ModelAsset>();
    asset->file = file;
    // All nodes are made before the loop because a child's parent is written when its parent is
    // read, which may be before the child itself is.
    asset->nodes.resize(m.nodes.size());
    for (size_t i = 0; i < m.nodes.size(); ++i) {
        ReadNode(m.nodes[i], asset->nodes[i]);
        if (asset->nodes[i].mesh >= static_cast<int>(m.meshes.size()))
            throw LoadError{"node " + std::to_string(i) + " refers to a mesh that does not exist"};
        for (int c : m.nodes[i].children) {
            // If nodes 0 and 1 both list node 2, node 0 sets its parent and node 1 then finds it
            // taken. The same test catches a child listed twice by one node.
            if (c < 0 || static_cast<size_t>(c) >= m.nodes.size() ||
                asset->nodes[static_cast<size_t>(c)].parent >= 0 || static_cast<size_t>(c) == i)
                throw LoadError{"node " + std::to_string(i) +
                                " has a child that does not exist or has two parents"};
            asset->nodes[static_cast<size_t>(c)].parent = static_cast<int>(i);
            asset->nodes[i].children.push_back(c);
        }
    }
    // Every node has at most one parent, so a node that no walk down from a node without a parent
    // reaches lies on a loop of parents.
    {
        std::vector<char> reached(asset->nodes.size(), 0);
        std::vector<int> stack;
        for (size_t i = 0; i < asset->nodes.size(); ++i)
            if (asset->nodes[i].parent < 0) stack.push_back(static_cast<int>(i));
        // The walk ends even on a faulty file: with one parent at most, a node is pushed no more
        // than once. If node 0 has child 1 and node 1 has child 0, neither is a starting point, so
        // both stay unreached.
        while (!stack.empty()) {
            const auto n = static_cast<size_t>(stack.back());
            stack.pop_back();
            reached[n] = 1;
            for (int c : asset->nodes[n].children) stack.push_back(c);
        }
        if (std::find(reached.begin(), reached.end(), 0) != reached.end())
            throw LoadError{"the node hierarchy has a cycle"};
    }
    // Without a default scene the first one is used. If that scene does not exist, every node
    // without a parent becomes a root.
    int sceneIndex = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (sceneIndex < static_cast<int>(m.scenes.size())) {
        // Entries that do not exist are passed over, and so are nodes with a parent, which are
        // already reached through that parent.
        for (int n : m.scenes[static_cast<size_t>(sceneIndex)].nodes)
            if (n >= 0 && static_cast<size_t>(n) < m.nodes.size() &&
                asset->nodes[static_cast<size_t>(n)].parent < 0)
                asset->roots.push_back(n);
    } else {
        for (size_t i = 0; i < asset->nodes.size(); ++i)
            if (asset->nodes[i].parent < 0) asset->roots.push_back(static_cast<int>(i));
    }
    for (size_t i = 0; i < m.meshes.size(); ++i) asset->meshes.push_back(ReadMesh(m, i, budget));
    for (size_t i = 0; i < m.animations.size(); ++i)
        asset->clips.push_back(ReadClip(m, i, m.nodes.size(), budget));

    std::vector<Mat4> world;
    // The bounds are those of the rest pose in the model's own space; clips may move parts beyond
    // them.
    asset->NodeMatrices(asset->RestPose(), world);
    bool any = false;
    Vec3 lo{}, hi{};
    for (size_t i = 0; i < asset->nodes.size(); ++i) {
        int mi = asset->nodes[i].mesh;
        // A matrix whose last element is 0 marks a node that is not to be counted. The renderer
        // leaves out such nodes by the same test.
        if (mi < 0 || world[i].m[15] == 0) continue;
        for (const ModelPrimitive& p : asset->meshes[static_cast<size_t>(mi)])
            for (Vec3 v : p.mesh.positions) {
                Vec3 w = world[i].MultiplyPoint(v);
                // The first vertex sets both corners. Starting from zero instead would stretch the
                // box to the origin for a model that lies away from it.
                if (!any) lo = hi = w;
                lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
                hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
                any = true;
            }
    }
    // A model without any counted vertices gets a box of zero size at the origin.
    asset->boundsMin = lo;
    asset->boundsMax = hi;
    return asset;
}

}  // namespace

std::shared_ptr<ModelAsset> ReadGltfModel(const std::string& file, std::string* error) {
    try {
        return Read(file);
    } catch (const LoadError& e) {
        // The caller may pass null when it does not want the reason. On success the string is left
        // as it was.
        if (error) *error = e.message;
        return nullptr;
    }
}

}  // namespace kestra

// C linkage keeps the name unmangled and the attribute exports it even if the module is built with
// hidden symbols, so the reader can be looked up by this name once the module is loaded.
extern "C" __attribute__((visibility("default"))) kestra::ModelReader kestra_model_reader() {
    return &kestra::ReadGltfModel;
}
