// Every scene object of the running game: the roots in scene order, creation and destruction,
// look-ups by type, tag and name, and the per-frame component steps.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentStepList.h"
#include "platform/core/GameObject.h"

namespace kestra {

class Engine;

class World {
  public:
    explicit World(Engine* engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine* engine() const { return engine_; }

    // A new empty active object (under `parent` when given). Components added to it in code are
    // set up at once.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // A new object that is not yet part of the live set-up: components attached to it are not
    // set up until RunCreation is called on its root (content loading builds trees this way).
    GameObject* CreateDetachedObject(std::string name, Transform* parent = nullptr);
    // Creation steps for a freshly built tree: Awake for every component of every active object
    // (parents before children), then OnEnable for every enabled one. Start follows before the
    // components' first frame.
    void RunCreation(GameObject* root);
    void RunCreation(const std::vector<GameObject*>& roots);

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Visits objects depth first in scene order; stops when fn returns false.
    void ForEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive = false) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject(
            [&](GameObject* o) {
                found = o->GetComponent<T>();
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject(
            [&](GameObject* o) {
                for (T* t : o->GetComponents<T>()) out.push_back(t);
                return true;
            },
            includeInactive);
        return out;
    }
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // The first object (scene order) whose name and ancestors' names end with the "/"-separated
    // chain: "Play" and "Endless/lock status" both match.
    GameObject* Find(std::string_view path, bool includeInactive = false) const;
    std::vector<GameObject*> FindAll(std::string_view path, bool includeInactive = false) const;
    static bool PathMatches(const GameObject* o, std::string_view path);

    // Destroyed at the end of the frame (or after `delay` seconds of game time).
    void Destroy(GameObject* o, float delay = 0);
    void Destroy(Component* c);
    // Destroyed now: hooks run and references read as none at once.
    void DestroyImmediate(GameObject* o);
    void DestroyImmediate(Component* c);
    // Marks the object's root to survive scene loads.
    void DontDestroyOnLoad(GameObject* o);
    // Destroys every object that is not persistent (a scene load).
    void DestroySceneObjects();
    size_t ObjectCount() const { return objects_.size(); }

    // While one lives, activation changes run no component hooks: a tree being built from content
    // is set up as a whole by RunCreation once its fields are read.
    struct BuildGuard {
        explicit BuildGuard(World& w) : world(w) { ++world.building_; }
        ~BuildGuard() { --world.building_; }
        World& world;
    };

    // Frame steps, called by the engine in its frame order.
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void EndOfFrame();

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    GameObject* NewObject(std::string name, Transform* parent, bool live);
    void AddRoot(GameObject* o);
    void RemoveRoot(GameObject* o);
    void RegisterComponent(Component* c);
    void SetUpComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool endRoutines);
    void OnActivationChanged(const std::vector<GameObject*>& changed, bool nowActive);
    void AwakeThenEnable(const std::vector<Ref<GameObject>>& objects);
    void Bury(GameObject* o);
    void Unlist(Component* c);

    Engine* engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    // The running components of each step in creation order (nextOrder_ numbers them).
    ComponentStepList updates_;
    ComponentStepList lateUpdates_;
    uint64_t nextOrder_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    // Destroyed objects and components are freed at the end of the frame, so that code still
    // running inside one of them (a singleton destroying itself at creation) stays valid.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool tearingDown_ = false;
    int building_ = 0;
};

}  // namespace kestra
