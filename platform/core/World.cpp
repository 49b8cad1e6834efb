// The scene's objects and their components' lifecycle. Index: making objects and the roots
// (NewObject, CreateObject, AddRoot); components' listing, set-up, enabling and disabling;
// creation steps (RunCreation, AwakeThenEnable) and activation (OnActivationChanged); finding
// objects (ForEachObject, FindWithTag, Find, FindAll); destroying (Destroy, Bury,
// DestroyImmediate, DontDestroyOnLoad, DestroySceneObjects); the frame's steps (RunStarts,
// RunUpdates, RunLateUpdates, EndOfFrame).
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/ComponentTimers.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace kestra {

World::World(Engine* engine) : engine_(engine) {}

// Each root is destroyed through DestroyImmediate, so OnDisable and OnDestroy still run while the
// world's lists and the engine's timers exist.
World::~World() {
    tearingDown_ = true;
    // DestroyImmediate erases from roots_, so a copy is walked. A root that another root's hook
    // has already destroyed stays readable in the graveyard until the clears below, and is then
    // skipped as not alive.
    auto roots = roots_;
    for (GameObject* r : roots) DestroyImmediate(r);
    graveyard_.clear();
    componentGraveyard_.clear();
}

GameObject* World::NewObject(std::string name, Transform* parent, bool live) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* o = owned.get();
    // Taken before the push, so it is the slot the object lands in. Bury finds the object by this
    // index instead of searching.
    o->storageIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
        // An object made under an inactive parent starts inactive in the hierarchy, so its
        // components wait for activation.
        o->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    } else {
        roots_.push_back(o);
    }
    o->created_ = live;
    return o;
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject* World::CreateDetachedObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

void World::AddRoot(GameObject* o) {
    roots_.push_back(o);
}
void World::RemoveRoot(GameObject* o) {
    // Erasing keeps the order of the remaining roots, which is the scene order that ForEachObject
    // follows.
    std::erase(roots_, o);
}

void World::RegisterComponent(Component* c) {
    // The number is the component's key in both step lists and is never reused, so a component
    // enabled again returns to its old place in the order.
    c->order_ = nextOrder_++;
}

// Also called for components that are in neither list, such as one already disabled or one with
// noUpdate_ set, so Remove has to accept an absent entry.
void World::Unlist(Component* c) {
    updates_.Remove(c, c->order_);
    lateUpdates_.Remove(c, c->order_);
}

void World::SetUpComponent(Component* c) {
    GameObject* o = c->gameObject();
    if (!o->created_ || !o->activeInHierarchy() || !c->IsAlive()) return;
    if (!c->awakened_) {
        // Set before the call, so that a nested set-up from inside Awake cannot run Awake a second
        // time.
        c->awakened_ = true;
        c->Awake();
    }
    // Everything is tested again because Awake may have destroyed the component, disabled it or
    // deactivated its object.
    if (c->IsAlive() && c->enabled_ && o->IsAlive() && o->activeInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    if (c->running_) return;
    c->running_ = true;
    // A component disabled and enabled again before its Start is queued twice; RunStarts drops the
    // second entry by its started_ test.
    if (!c->started_) pendingStart_.emplace_back(c);
    if (!c->noUpdate_) updates_.Add(c, c->order_);
    if (!c->noLateUpdate_) lateUpdates_.Add(c, c->order_);
    // The hook comes last: if OnEnable disables the component, DisableComponent finds it running
    // and listed and can undo both.
    c->OnEnable();
}

void World::DisableComponent(Component* c, bool endRoutines) {
    // OnDisable runs only for a component that was running, which pairs it with an earlier
    // OnEnable. Clearing the flag first keeps a nested disable from calling the hook again.
    if (c->running_) {
        c->running_ = false;
        Unlist(c);
        c->OnDisable();
    }
    // Routines end with the deactivation; delayed calls go on, and end only when their object is
    // destroyed or they are cancelled.
    if (endRoutines) engine_->timers().StopRoutines(c);
}

// Lists a parent before its children. Creation walks the result forwards, destruction backwards.
static void CollectTree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectTree(c->gameObject(), out);
}

void World::RunCreation(GameObject* root) {
    RunCreation(std::vector<GameObject*>{root});
}

void World::RunCreation(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> tree;
    for (GameObject* root : roots)
        if (root && root->IsAlive()) CollectTree(root, tree);
    // The whole tree is marked before the first Awake, so a component that a hook adds to a later
    // object of the tree passes SetUpComponent's created_ test.
    for (GameObject* o : tree) o->created_ = true;
    // References rather than pointers, because an Awake may destroy objects further down the list;
    // those then read as null and are skipped.
    AwakeThenEnable(std::vector<Ref<GameObject>>(tree.begin(), tree.end()));
}

void World::AwakeThenEnable(const std::vector<Ref<GameObject>>& objects) {
    // Creation for all, then enable for all: every Awake has run before the first OnEnable.
    for (auto& r : objects) {
        GameObject* o = r.Get();
        if (!o || !o->activeInHierarchy()) continue;
        // Indexed, with the size read again each time, because Awake may add components and so
        // reallocate the vector.
        for (size_t i = 0; i < o->components_.size() && o->IsAlive(); ++i) {
            Component* c = o->components_[i].get();
            if (c->IsAlive() && !c->awakened_) {
                c->awakened_ = true;
                c->Awake();
            }
        }
    }
    for (auto& r : objects) {
        GameObject* o = r.Get();
        if (!o || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size() && o->IsAlive() && o->activeInHierarchy(); ++i) {
            Component* c = o->components_[i].get();
            // An object inactive during the first loop may be active by now with components that
            // were never awakened; awakened_ keeps OnEnable from running ahead of Awake.
            if (c->IsAlive() && c->awakened_ && c->enabled_) EnableComponent(c);
        }
    }
}

void World::OnActivationChanged(const std::vector<GameObject*>& changed, bool nowActive) {
    if (building_ > 0) return;
    std::vector<Ref<GameObject>> refs;
    // Objects not yet created are left out; RunCreation sets them up later according to their
    // state at that time.
    for (GameObject* o : changed)
        if (o->created_) refs.emplace_back(o);
    if (nowActive) {
        AwakeThenEnable(refs);
        return;
    }
    for (auto& r : refs) {
        GameObject* o = r.Get();
        if (!o) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // enabled_ is left as it was, so a later activation enables the same components again.
            if (c->IsAlive()) DisableComponent(c, true);
        }
    }
}

// Returns false to stop the whole walk and true to go on. A dead or excluded inactive object also
// returns true, which skips its subtree only.
static bool Visit(GameObject* o, const std::function<bool(GameObject*)>& fn, bool includeInactive) {
    if (!o->IsAlive()) return true;
    if (!includeInactive && !o->activeInHierarchy()) return true;
    if (!fn(o)) return false;
    for (Transform* c : o->transform().children())
        if (!Visit(c->gameObject(), fn, includeInactive)) return false;
    return true;
}

void World::ForEachObject(const std::function<bool(GameObject*)>& fn, bool includeInactive) const {
    // Copied so that fn may create or destroy roots during the walk; roots added meanwhile are not
    // visited.
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!Visit(r, fn, includeInactive)) return;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    // includeInactive keeps its default of false, so tagged objects that are inactive are not
    // found.
    ForEachObject([&](GameObject* o) {
        if (o->tag == tag) found = o;
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject* o) {
        if (o->tag == tag) out.push_back(o);
        return true;
    });
    return out;
}

// For "Endless/lock status" the last slash is at 7: "lock status" is compared with the object's
// name, then "Endless" with its parent's, and higher ancestors are not looked at. An empty path
// matches every object, and a leading slash is ignored, so "/Play" does not demand a root.
bool World::PathMatches(const GameObject* o, std::string_view path) {
    // Match the chain from its last name upwards through the ancestors.
    const Transform* t = &o->transform();
    while (!path.empty()) {
        // The path names more levels than the object has ancestors.
        if (!t) return false;
        size_t slash = path.rfind('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (t->gameObject()->name != part) return false;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
        t = t->parent();
    }
    return true;
}

GameObject* World::Find(std::string_view path, bool includeInactive) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject* o) {
            if (PathMatches(o, path)) found = o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

std::vector<GameObject*> World::FindAll(std::string_view path, bool includeInactive) const {
    std::vector<GameObject*> out;
    ForEachObject(
        [&](GameObject* o) {
            if (PathMatches(o, path)) out.push_back(o);
            return true;
        },
        includeInactive);
    return out;
}

void World::Destroy(GameObject* o, float delay) {
    if (!o || !o->IsAlive() || o->destroyQueued_) return;
    // A delayed request does not set destroyQueued_, so a plain Destroy in the meantime still
    // works; the timer then finds an empty reference. Zero and negative delays queue at once.
    if (delay > 0) {
        Ref<GameObject> ref(o);
        // Owned by no component: a timed destroy outlives whoever asked for it.
        engine_->timers().InvokeCallback(
            nullptr,
            [this, ref] {
                if (GameObject* g = ref.Get()) Destroy(g);
            },
            delay, false);
        return;
    }
    // The object stays alive and active until EndOfFrame; the flag makes further requests in
    // between do nothing.
    o->destroyQueued_ = true;
    destroyQueue_.emplace_back(o);
}

void World::Destroy(Component* c) {
    if (!c || !c->IsAlive() || c->destroyQueued_) return;
    c->destroyQueued_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void World::Bury(GameObject* o) {
    size_t i = o->storageIndex_;
    // An object already buried no longer sits in its slot, so burying it again does nothing.
    if (i >= objects_.size() || objects_[i].get() != o) return;
    graveyard_.push_back(std::move(objects_[i]));
    // The last object fills the gap: with five objects and i = 1, the one in slot 4 moves to slot
    // 1 and takes that index. objects_ therefore has no scene order; roots_ and the child lists
    // keep it.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->storageIndex_ = i;
    }
    objects_.pop_back();
}

void World::DestroyImmediate(GameObject* o) {
    if (!o || !o->IsAlive()) return;
    std::vector<GameObject*> tree;
    CollectTree(o, tree);
    // Disable, then destroy; children before their parents.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
        for (auto& c : (*it)->components_)
            if (c->IsAlive()) DisableComponent(c.get(), true);
    // A second loop, so every component of the tree has been disabled before the first OnDestroy
    // runs. Components that never had Awake get no OnDestroy.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) {
            if (!c->IsAlive()) continue;
            if (c->awakened_) c->OnDestroy();
            // Timers are ended after OnDestroy, so that routines or delayed calls started by that
            // hook end too.
            engine_->timers().StopRoutines(c.get());
            engine_->timers().CancelInvoke(c.get());
            Unlist(c.get());
            c->Kill();
        }
    }
    // Unlink the subtree from the hierarchy, then free it at the end of the frame.
    if (Transform* p = o->transform_.parent_)
        std::erase(p->children_, &o->transform_);
    else
        RemoveRoot(o);
    // Only the link above the subtree's top is cut; the links inside it stay as they are.
    o->transform_.parent_ = nullptr;
    for (GameObject* g : tree) {
        g->Kill();
        Bury(g);
    }
}

void World::DestroyImmediate(Component* c) {
    if (!c || !c->IsAlive()) return;
    DisableComponent(c, true);
    if (c->awakened_) c->OnDestroy();
    engine_->timers().StopRoutines(c);
    engine_->timers().CancelInvoke(c);
    Unlist(c);
    c->Kill();
    GameObject* o = c->gameObject();
    for (auto& owned : o->components_) {
        if (owned.get() == c) {
            componentGraveyard_.push_back(std::move(owned));
            break;
        }
    }
    // The move left an empty slot. It is removed here because the other loops over components_
    // call through each slot without a null test.
    std::erase_if(o->components_, [](const std::unique_ptr<Component>& p) { return p == nullptr; });
}

void World::DontDestroyOnLoad(GameObject* o) {
    if (!o) return;
    // The mark goes on the root because DestroySceneObjects looks at roots only; it covers
    // everything beneath that root.
    o->transform().root()->gameObject()->persistent_ = true;
}

void World::DestroySceneObjects() {
    auto roots = roots_;
    for (GameObject* r : roots)
        if (r->IsAlive() && !r->persistent_) DestroyImmediate(r);
}

void World::RunStarts() {
    // Components enabled during a Start get theirs in the same pass.
    for (int pass = 0; pass < 8 && !pendingStart_.empty(); ++pass) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& r : pending) {
            Component* c = r.Get();
            // A component disabled before its Start leaves the queue here; EnableComponent queues
            // it again, since started_ is still false.
            if (!c || c->started_ || !c->running_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void World::RunUpdates() {
    // A type without an Update has marked itself in the default; it leaves the list. Components
    // created during the pass are listed at its end and skipped: their Start comes first.
    updates_.Run([](Component* c) {
        // Returning true keeps the entry listed without calling it; false takes it off the list.
        if (!c->running_ || !c->started_) return true;
        c->Update();
        return !c->noUpdate_;
    });
}

void World::RunLateUpdates() {
    lateUpdates_.Run([](Component* c) {
        if (!c->running_ || !c->started_) return true;
        c->LateUpdate();
        return !c->noLateUpdate_;
    });
}

void World::EndOfFrame() {
    // Destroys queued during this pass are handled in the same pass.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        // Components go before objects. A component whose object was destroyed by an earlier hook
        // reads as null and is passed over.
        for (auto& r : comps)
            if (Component* c = r.Get()) DestroyImmediate(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& r : objs)
            if (GameObject* o = r.Get()) DestroyImmediate(o);
    }
    // Memory is freed only once the queues are empty, so pointers held by the destruction hooks
    // stay valid throughout the loop.
    graveyard_.clear();
    componentGraveyard_.clear();
    updates_.Compact();
    lateUpdates_.Compact();
}

}  // namespace kestra
