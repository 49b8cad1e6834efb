// A scene object: name, tag, layer, its own active flag, a transform and its components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace kestra {

class Component;
class World;
struct TypeSchema;

class GameObject : public Object {
  public:
    GameObject(World* world, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World* world() const { return world_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs OnEnable/OnDisable of the components whose state changes; deactivation also
    // ends their routines. Pending delayed calls go on; they end with the object or CancelInvoke.
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Survives scene loads (applies to the object's root).
    bool persistent() const;
    // Queued by Destroy: it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }
    // The "A/B/C" chain of names from the root down to this object.
    std::string Path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && IsUsable(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && IsUsable(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or nullptr: dynamic_cast, with its answer remembered per dynamic type
    // (a failed dynamic_cast walks the class tree comparing type names, and most look-ups fail).
    template <class T, class C>
    static T* As(C* c) {
        struct Entry {
            const std::type_info* type = nullptr;
            bool is = false;
        };
        static Entry known[64];
        const std::type_info* type = &typeid(*c);
        Entry& e = known[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
        if (e.type != type) e = {type, dynamic_cast<T*>(c) != nullptr};
        if (!e.is) return nullptr;
        if constexpr (std::is_base_of_v<C, T>)
            return static_cast<T*>(c);
        else
            return dynamic_cast<T*>(c);
    }
    // Searches this object and its descendants, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // First component whose registered type is `typeName` or derives from it.
    Component* GetComponent(std::string_view typeName) const;

    // Adds a component made in code; it is set up (creation, enable) at once when active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c), nullptr, true);
        return raw;
    }
    // Adds a component of a registered type by name; nullptr when the name is unknown.
    Component* AddComponent(std::string_view typeName);

  private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class Instantiator;
    static bool IsUsable(const Component* c);
    void Attach(std::unique_ptr<Component> c, const TypeSchema* schema, bool runLifecycle);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children())
            c->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    void UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed);

    World* world_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyQueued_ = false;
    bool created_ = true;  // false while a tree is being built from content, until RunCreation
    size_t storageIndex_ = 0;
};

}  // namespace kestra
