// The glTF reader (see SetModelReader), built into the models module.
#pragma once

#include <memory>
#include <string>

#include "platform/render/ModelAsset.h"

namespace kestra {

// The model in `file`, or nullptr with what is wrong with it.
std::shared_ptr<ModelAsset> ReadGltfModel(const std::string& file, std::string* error);

}  // namespace kestra
