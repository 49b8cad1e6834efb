// Base of every behaviour attached to a scene object. The engine calls the hooks in this order:
// Awake once at creation (when the object is first active), OnEnable on each activation,
// Start once before the component's first frame, Update every frame, LateUpdate after all
// updates, OnDisable on deactivation, OnDestroy when destroyed. Physics calls the contact and
// trigger hooks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace kestra {

class Collider;
struct Collision;
class Routine;
struct TypeSchema;

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const { return owner_ ? &owner_->transform() : nullptr; }
    const std::string& name() const { return owner_->name; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }
    bool CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }
    // Queued by Destroy: it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    // The registered type (name, fields, operations); nullptr for a type never registered.
    const TypeSchema* schema() const { return schema_; }
    std::string TypeName() const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The engine stops calling Update/LateUpdate of a type that does not override them (the
    // defaults mark themselves as not needed), so do not call these two base versions.
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics hooks.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // Delayed calls by operation name (a public operation of this component's registered type),
    // counted in game time. They run while the object is inactive too, and end when it is
    // destroyed or they are cancelled. A repeating call's first call comes after `delay` (0: in
    // the same frame it is started), then every `period` seconds.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float period);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& method) const;

    // Starts a routine owned by this component; it has already run up to its first wait.
    // Returns an id for StopCoroutine (0 when the routine finished at once).
    uint64_t StartCoroutine(Routine&& routine);
    void StopCoroutine(uint64_t id);
    void StopAllCoroutines();

  private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    const TypeSchema* schema_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool running_ = false;  // OnEnable called and OnDisable not yet
    bool started_ = false;
    bool destroyQueued_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    uint64_t order_ = 0;  // creation order in the world: the order of the per-frame steps
};

}  // namespace kestra
