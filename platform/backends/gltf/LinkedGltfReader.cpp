// Programs that link the glTF reader in whole (tests, benchmarks) read models with it from the
// start.
#include "platform/backends/gltf/GltfReader.h"

namespace kestra {

namespace {
const bool installed = (SetModelReader(&ReadGltfModel), true);
}

}  // namespace kestra
