// Making, finding and destroying scene objects in the running engine, for component code.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"

namespace kestra {

// The template at a resource path ("Runtime Prefabs/Kestra_ModeManager"); empty, with an error
// logged, when there is none.
TemplateRef LoadTemplate(const std::string& resourcePath);
// Makes the template's objects; their creation steps have run when these return. nullptr when
// the template is empty.
GameObject* Instantiate(const TemplateRef& t);
GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation);
// At a position, with the rotation the template itself carries.
GameObject* Instantiate(const TemplateRef& t, Vec3 position);
GameObject* Instantiate(const TemplateRef& t, Transform* parent);
GameObject* Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent);

inline void Destroy(GameObject* o, float delay = 0) {
    if (o) o->world()->Destroy(o, delay);
}
inline void Destroy(Component* c) {
    if (c && c->gameObject()) c->gameObject()->world()->Destroy(c);
}
inline void DestroyImmediate(GameObject* o) {
    if (o) o->world()->DestroyImmediate(o);
}
inline void DontDestroyOnLoad(GameObject* o) {
    if (o) o->world()->DontDestroyOnLoad(o);
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Get().world().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Get().world().FindObjectsOfType<T>(includeInactive);
}
inline GameObject* FindWithTag(std::string_view tag) {
    return Engine::Get().world().FindWithTag(tag);
}
inline std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Get().world().FindGameObjectsWithTag(tag);
}
inline GameObject* FindObject(std::string_view path) {
    return Engine::Get().world().Find(path);
}

// The persistent-singleton pattern: at creation, when an instance is registered and alive, the
// new object is destroyed at once and false is returned; otherwise `self` becomes the instance,
// its object is marked to survive scene loads, and true is returned (the caller initialises).
template <class T>
bool ClaimPersistentSingleton(Ref<T>& instance, T* self) {
    if (T* existing = instance.Get(); existing && existing != self) {
        DestroyImmediate(self->gameObject());
        return false;
    }
    instance = self;
    DontDestroyOnLoad(self->gameObject());
    return true;
}

// The same within one scene: the instance is not made persistent.
template <class T>
bool ClaimSceneSingleton(Ref<T>& instance, T* self) {
    if (T* existing = instance.Get(); existing && existing != self) {
        DestroyImmediate(self->gameObject());
        return false;
    }
    instance = self;
    return true;
}

}  // namespace kestra
