/*
 * Turns parsed object descriptions into live objects in three steps that go in order: building,
 * reading fields, creation. Building makes objects and components and queues each component with
 * its description in pending_, reading no field yet. DecodeFields then empties the queue and
 * resolves references, so a field may name an object built after its own. RunCreation hands the
 * collected roots to the world. Each build call and each template instance has its own Scope of
 * ids and objects, and problems gather in errors_.
 */
#include "platform/content/Instantiator.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/content/ObjectBudget.h"
#include "platform/content/ObjectDesc.h"
#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace kestra {

Instantiator::Scope* Instantiator::NewScope(const std::string& file) {
    // Scopes are held by pointer because queued components keep a Scope* while nested instances
    // add more; when the vector grows, the scopes themselves stay where they are.
    scopes_.push_back(std::make_unique<Scope>());
    scopes_.back()->file = file;
    return scopes_.back().get();
}

GameObject* Instantiator::Build(const ObjectDesc& desc, Transform* parent) {
    // Checked before the first object is made, so a description over the limit builds nothing.
    if (auto over = ObjectBudget(content_.MaxSceneObjects()).Check(desc)) {
        errors_.push_back(*over);
        return nullptr;
    }
    World::BuildGuard guard(world_);
    Scope* scope = NewScope(desc.file);
    GameObject* root = BuildIn(desc, parent, scope, 0);
    if (root) roots_.push_back(root);
    return root;
}

void Instantiator::BuildAll(const std::vector<std::shared_ptr<const ObjectDesc>>& roots,
                            const std::string& file, ObjectBudget* budget) {
    std::optional<ObjectBudget> own;
    // `own` lives to the end of the function, which covers the pointer taken here.
    if (!budget) budget = &own.emplace(content_.MaxSceneObjects());
    if (auto over = budget->Check(roots, file)) {
        errors_.push_back(*over);
        return;
    }
    World::BuildGuard guard(world_);
    // One scope for all roots lets a field in one root refer to an id in another.
    Scope* scope = NewScope(file);
    for (const auto& d : roots)
        if (GameObject* root = BuildIn(*d, nullptr, scope, 0)) roots_.push_back(root);
}

// The first scope that lists the object wins. An instance's root is in two, the outer one opened
// earlier, so it gives the file holding the instance; the template's objects below it give the
// template's file.
std::string Instantiator::FileOf(const GameObject* object) const {
    for (const auto& scope : scopes_)
        if (std::find(scope->objects.begin(), scope->objects.end(), object) != scope->objects.end())
            return scope->file;
    return {};
}

GameObject* Instantiator::BuildTemplate(const TemplateAsset& asset, Transform* parent) {
    return Build(*asset.root, parent);
}

// Writes only the values the description sets, so an override with just a position keeps the
// template's name, tag and scale.
void Instantiator::ApplyObjectValues(GameObject* o, const ObjectDesc& d) {
    if (d.name) o->name = *d.name;
    if (d.tag) o->tag = *d.tag;
    if (d.layer) o->layer = *d.layer;
    if (d.position) o->transform().SetLocalPosition(*d.position);
    if (d.rotation) o->transform().SetLocalRotation(*d.rotation);
    if (d.scale) o->transform().SetLocalScale(*d.scale);
    if (d.active) o->SetActive(*d.active);
}

GameObject* Instantiator::BuildIn(const ObjectDesc& d, Transform* parent, Scope* scope, int depth) {
    if (depth > 32) {
        errors_.push_back(d.file + ": object '" + d.DisplayName() + "': template instances nested too deep");
        return nullptr;
    }
    GameObject* o = nullptr;
    if (d.instance) {
        // The template's own references resolve among its own objects.
        Scope* inner = NewScope(d.instance->file);
        o = BuildIn(*d.instance->root, parent, inner, depth + 1);
        if (!o) return nullptr;
        // Applied after the template's values so that the instance's win. Its added components and
        // children use the outer scope, where the ids of its own file are.
        ApplyOverride(o, d, scope, depth);
        for (const auto& [path, od] : d.overrides) {
            Transform* t = o->transform().Find(path);
            if (!t) {
                errors_.push_back(d.file + ": object '" + d.DisplayName() + "': override of '" + path +
                                  "', which template '" + d.instancePath + "' does not have");
                continue;
            }
            ApplyOverride(t->gameObject(), *od, scope, depth);
        }
        if (!d.id.empty()) scope->ids[d.id] = o;
        scope->objects.push_back(o);
        return o;
    }
    o = world_.CreateDetachedObject(d.name.value_or("GameObject"), parent);
    ApplyObjectValues(o, d);
    if (!d.id.empty()) {
        // A repeated id is reported and the later object takes it. Two instances of one template
        // do not collide, as each has its own scope.
        if (scope->ids.count(d.id))
            errors_.push_back(d.file + ": object '" + o->Path() + "': id '" + d.id + "' is used twice");
        scope->ids[d.id] = o;
    }
    scope->objects.push_back(o);
    for (const auto& cd : d.components) {
        if (!cd.schema || !cd.schema->create) {
            errors_.push_back(d.file + ": object '" + o->Path() + "': component type '" + cd.type +
                              "' cannot be created");
            continue;
        }
        auto c = cd.schema->create();
        // Taken before the move below, which leaves `c` empty.
        Component* raw = c.get();
        o->Attach(std::move(c), cd.schema, false);
        // The queue keeps the address of `cd`, so the description has to stay alive until
        // DecodeFields has run.
        pending_.push_back({raw, o, &cd, scope});
    }
    for (const auto& child : d.children) BuildIn(*child, &o->transform(), scope, depth + 1);
    return o;
}

void Instantiator::ApplyOverride(GameObject* o, const ObjectDesc& d, Scope* scope, int depth) {
    ApplyObjectValues(o, d);
    for (const auto& cd : d.components) {
        // The index-th component of that type on the object; a new one when there is none.
        Component* target = nullptr;
        int seen = 0;
        for (const auto& c : o->components()) {
            // `seen` advances only on components of the same type: with index 1 and components A,
            // B, A, the second A is picked.
            if (c->schema() == cd.schema && seen++ == cd.index) {
                target = c.get();
                break;
            }
        }
        if (!target) {
            if (!cd.schema->create) continue;
            auto c = cd.schema->create();
            target = c.get();
            o->Attach(std::move(c), cd.schema, false);
        }
        // A template's component was queued before this entry, so its fields are decoded first and
        // the override's after them: 3 from the template, then 5 from the override, ends as 5.
        pending_.push_back({target, o, &cd, scope});
    }
    for (const auto& child : d.children) BuildIn(*child, &o->transform(), scope, depth + 1);
}

void Instantiator::DecodeFields() {
    World::BuildGuard guard(world_);
    // Moved out first, so that anything queued during decoding waits for the next call and does
    // not disturb the list current_ points into.
    auto pending = std::move(pending_);
    pending_.clear();
    for (const auto& p : pending) {
        current_ = &p;
        void* self = p.desc->schema->self ? p.desc->schema->self(p.component) : p.component;
        for (const auto& [name, value] : p.desc->fields.AsObject()) {
            if (name == "enabled") {
                if (value.IsBool()) p.component->SetEnabled(value.AsBool());
                continue;
            }
            const FieldInfo* f = p.desc->schema->FindField(name);
            if (!f) continue;  // reported when the file was read
            // Cleared for each field, so that parts of an earlier path cannot turn up in this
            // one's messages.
            fieldPath.clear();
            f->decode(self, value, *this);
        }
        fieldPath.clear();
    }
    current_ = nullptr;
    worldNames_.Clear();
    worldLookups_ = 0;
}

void Instantiator::RunCreation() {
    // Every Awake of every root first, then every OnEnable.
    world_.RunCreation(roots_);
}

GameObject* Instantiator::ResolveObject(const Value& ref) {
    if (ref.IsNull()) return nullptr;
    // Outside decoding, the scope added last is used.
    Scope* scope = current_ ? current_->scope : (scopes_.empty() ? nullptr : scopes_.back().get());
    // A bare text counts as an id, like {"ref": ...}. An id is looked up in this scope alone,
    // whereas a path that fails here is tried in the whole world.
    const Value* id = ref.IsString() ? &ref : ref.Find("ref");
    if (id && id->IsString()) {
        if (scope) {
            auto it = scope->ids.find(id->AsString());
            if (it != scope->ids.end()) return it->second;
        }
        Error("dangling reference '" + id->AsString() + "': no object has that id");
        return nullptr;
    }
    if (const Value* path = ref.Find("path"); path && path->IsString()) {
        if (scope)
            if (GameObject* o = FindInScope(*scope, path->AsString())) return o;
        if (GameObject* o = FindInWorld(path->AsString())) return o;
        Error("dangling reference: no object at path '" + path->AsString() + "'");
        return nullptr;
    }
    Error("an object reference must be {\"ref\": \"id\"} or {\"path\": \"A/B\"}");
    return nullptr;
}

GameObject* Instantiator::FindInWorld(std::string_view path) {
    // Fields are read with the hierarchy standing still, so the index stays true while they are.
    if (!current_ || path.empty() || ++worldLookups_ <= kWalksBeforeIndex) return world_.Find(path, true);
    // Reached only while decoding, once kWalksBeforeIndex look-ups have walked the world;
    // DecodeFields empties the index when it ends.
    if (worldNames_.empty())
        world_.ForEachObject(
            [&](GameObject* o) {
                worldNames_.Add(o);
                return true;
            },
            true);
    return worldNames_.Find(path);
}

GameObject* Instantiator::FindInScope(Scope& scope, std::string_view path) {
    // Small scopes are scanned in the order the objects were listed; the name index is kept for
    // larger ones.
    if (path.empty() || scope.objects.size() <= kScopeScanLimit) {
        for (GameObject* o : scope.objects)
            if (World::PathMatches(o, path)) return o;
        return nullptr;
    }
    // Objects built since the last look-up join the index behind the others.
    for (; scope.indexed < scope.objects.size(); ++scope.indexed)
        scope.names.Add(scope.objects[scope.indexed]);
    return scope.names.Find(path);
}

std::shared_ptr<const TemplateAsset> Instantiator::ResolveTemplate(const std::string& path) {
    std::vector<std::string> errs;
    auto t = content_.LoadTemplate(path, errs);
    // Going through Error puts the component and field that asked in front of each message.
    for (auto& e : errs) Error(e);
    return t;
}

void Instantiator::Error(const std::string& message) {
    if (!current_) {
        errors_.push_back(message);
        return;
    }
    std::string field = FieldPath();
    errors_.push_back(current_->scope->file + ": object '" + current_->object->Path() +
                      "': " + current_->desc->type + (field.empty() ? "" : "." + field) + ": " + message);
}

std::string DecodeContext::FieldPath() const {
    std::string out;
    for (const auto& p : fieldPath) {
        // Parts that start with '[' attach without a dot: "waves", "[2]", "prefab" give
        // waves[2].prefab.
        if (!out.empty() && p[0] != '[') out += '.';
        out += p;
    }
    return out;
}

}  // namespace kestra
