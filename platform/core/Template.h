// An object template: an object tree loaded from content by resource path
// ("Runtime Prefabs/Kestra_ModeManager" is content/templates/Runtime Prefabs/Kestra_ModeManager.json).
#pragma once

#include <memory>
#include <string>

namespace kestra {

struct ObjectDesc;

struct TemplateAsset {
    std::string path;  // resource path
    std::string file;  // file it was read from
    std::shared_ptr<const ObjectDesc> root;
};

// A configured template field; empty when none is set.
struct TemplateRef {
    std::shared_ptr<const TemplateAsset> asset;
    explicit operator bool() const { return asset != nullptr; }
    const std::string& path() const;
};

}  // namespace kestra
