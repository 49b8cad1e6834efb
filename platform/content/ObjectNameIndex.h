// Objects by name, in the order they were added, for finding the first one whose name chain ends
// with an "A/B" path (as World::PathMatches reads it) without comparing every object. The names
// must not change while the index is in use.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestra {

class GameObject;

class ObjectNameIndex {
  public:
    void Add(GameObject* o);
    // The first object added that matches `path` (not empty), or nullptr.
    GameObject* Find(std::string_view path) const;
    bool empty() const { return byName_.empty(); }
    void Clear() { byName_.clear(); }

  private:
    std::unordered_map<std::string_view, std::vector<GameObject*>> byName_;
};

}  // namespace kestra
