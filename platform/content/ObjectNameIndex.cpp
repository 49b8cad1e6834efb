/*
 * Narrows a path look-up to the objects bearing its last name: "A/B" searches only those called
 * "B", in the order added.
 */
#include "platform/content/ObjectNameIndex.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace kestra {

void ObjectNameIndex::Add(GameObject* o) {
    // The key views the name's own text, so the object must outlive its entry.
    byName_[o->name].push_back(o);
}

GameObject* ObjectNameIndex::Find(std::string_view path) const {
    size_t slash = path.rfind('/');
    auto it = byName_.find(slash == std::string_view::npos ? path : path.substr(slash + 1));
    if (it == byName_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (World::PathMatches(o, path)) return o;
    return nullptr;
}

}  // namespace kestra
