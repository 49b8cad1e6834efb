// An object tree as read from a scene or template file, before any object is made from it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/core/Value.h"

namespace kestra {

struct TypeSchema;

struct ComponentDesc {
    std::string type;
    const TypeSchema* schema = nullptr;
    Value fields;   // object: field name -> value, in file order
    int index = 0;  // for a template instance: which component of that type (0 = first)
};

struct ObjectDesc {
    std::string file;  // file it was read from, for messages
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;
    std::optional<Quat> rotation;
    std::optional<Vec3> scale;
    std::vector<ComponentDesc> components;
    std::vector<std::shared_ptr<const ObjectDesc>> children;

    // A template instance: the template's tree with this node's values laid over it.
    std::string instancePath;
    std::shared_ptr<const TemplateAsset> instance;
    // Overrides of objects inside the instance, by "Child/Grandchild" path from its root.
    std::vector<std::pair<std::string, std::shared_ptr<const ObjectDesc>>> overrides;

    std::string DisplayName() const;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<std::shared_ptr<const ObjectDesc>> roots;
};

}  // namespace kestra
