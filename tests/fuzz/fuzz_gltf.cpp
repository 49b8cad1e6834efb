// The model reader: whatever a .glb or .gltf file holds, reading it gives a model or an error,
// and never crashes, hangs or allocates beyond the read limits. Inputs that begin like a binary
// glTF are read as one, the rest as text glTF.
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "platform/backends/gltf/GltfReader.h"
#include "platform/core/Log.h"

using namespace kestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = [] {
        Log::SetStderr(false);
        return fuzz::ScratchDir("gltf");
    }();
    fuzz::Empty(dir);
    const bool binary = size >= 4 && std::memcmp(data, "glTF", 4) == 0;
    const std::string path = dir + (binary ? "/model.glb" : "/model.gltf");
    fuzz::WriteFile(path, data, size);
    std::string error;
    auto model = ReadGltfModel(path, &error);
    if (!model && error.empty()) std::abort();  // a refusal always says why
    if (model) {
        // What was read is whole: every index names a vertex, every node a real mesh.
        for (const auto& mesh : model->meshes)
            for (const auto& p : mesh)
                for (uint32_t i : p.mesh.indices)
                    if (i >= p.mesh.positions.size()) std::abort();
        for (const auto& n : model->nodes)
            if (n.mesh >= static_cast<int>(model->meshes.size())) std::abort();
    }
    return 0;
}
