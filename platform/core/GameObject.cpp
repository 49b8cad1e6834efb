/*
 * Keeps an object's components and its activation state. The object's own flag and its ancestors'
 * together give activeInHierarchy_, which is stored and refreshed down the tree by SetActive, with
 * the world told of the objects that changed. Components made by type or by name both pass through
 * Attach, which ties them to the object and the world.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace kestra {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world), transform_(this) {}

// Defined here because destroying components_ needs the full Component type, which the header only
// declares.
GameObject::~GameObject() = default;

bool GameObject::IsUsable(const Component* c) {
    return c && c->IsAlive();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || !IsAlive()) return;
    activeSelf_ = active;
    bool parentActive = transform_.parent() ? transform_.parent()->gameObject()->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    UpdateActiveInHierarchy(parentActive, changed);
    // Everything in the list changed to the same state as this object, so one flag serves for all.
    // Under an inactive parent the list stays empty and only activeSelf_ changes.
    if (!changed.empty()) world_->OnActivationChanged(changed, activeInHierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive, std::vector<GameObject*>& changed) {
    // A child switched off itself stays inactive when its parent comes on, and so does everything
    // below it.
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        changed.push_back(this);
    }
    for (Transform* c : transform_.children()) c->gameObject()->UpdateActiveInHierarchy(now, changed);
}

bool GameObject::persistent() const {
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->persistent_;
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeSchema* wanted = Registry::Get().Find(typeName);
    if (!wanted) return nullptr;
    for (auto& c : components_)
        if (IsUsable(c.get()) && c->schema() && c->schema()->DerivesFrom(wanted)) return c.get();
    return nullptr;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const TypeSchema* schema = Registry::Get().Find(typeName);
    if (!schema || !schema->create) {
        Log::Error("Unknown component type '" + std::string(typeName) + "'");
        return nullptr;
    }
    auto c = schema->create();
    Component* raw = c.get();
    Attach(std::move(c), schema, true);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeSchema* schema, bool runLifecycle) {
    Component* raw = c.get();
    raw->owner_ = this;
    // Components made in code come without a schema and are looked up by their dynamic type. Owner
    // and schema are set before the world sees the component.
    raw->schema_ = schema ? schema : Registry::Get().Find(typeid(*raw));
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    if (runLifecycle) world_->SetUpComponent(raw);
}

}  // namespace kestra
