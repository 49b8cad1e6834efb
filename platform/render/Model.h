// A model for content to name: a glTF file under content/models ("enemy", "enemy.glb" or
// "props/crate.glb"). Decoding a field reads the file, so a scene naming a model that is missing
// or does not load fails to load, and the validator reports it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Codec.h"
#include "platform/render/ModelAsset.h"

namespace kestra {

struct Model {
    std::string name;  // as configured
    std::shared_ptr<const ModelAsset> asset;
    explicit operator bool() const { return asset != nullptr; }
    bool operator==(const Model& o) const { return asset == o.asset; }
    // The model of that name in the running engine's content folder; none (with an error logged)
    // when it does not exist or does not load.
    static Model Load(const std::string& name);
};

// Resolves and reads a model; none with a message naming it otherwise.
Model LoadModel(const std::string& name, std::string* error);

template <>
struct Codec<Model> {
    // A name under content/models, or null for none.
    static void Decode(const Value& v, Model& out, DecodeContext& ctx);
    static std::string Describe() { return "model"; }
};

}  // namespace kestra
