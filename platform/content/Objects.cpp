/*
 * Turns templates into live objects, with a fresh Instantiator for each call. The Instantiate
 * overloads differ only in which placement values they hand to Make, which builds the tree, places
 * the root, reads the fields and then runs the creation steps. Errors go to the log, and a caller
 * sees failure as nullptr.
 */
#include "platform/content/Objects.h"

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/core/Log.h"

namespace kestra {

TemplateRef LoadTemplate(const std::string& resourcePath) {
    std::vector<std::string> errors;
    TemplateRef t;
    t.asset = Engine::Get().content().LoadTemplate(resourcePath, errors);
    for (const auto& e : errors) Log::Error(e);
    return t;
}

static GameObject* Make(const TemplateRef& t, Transform* parent, const Vec3* position, const Quat* rotation) {
    if (!t) {
        Log::Error("Instantiate: no template given");
        return nullptr;
    }
    Engine& engine = Engine::Get();
    Instantiator inst(engine.world(), engine.content());
    GameObject* root = inst.BuildTemplate(*t.asset, parent);
    if (!root) {
        for (const auto& e : inst.errors()) Log::Error(e);
        return nullptr;
    }
    // Placement comes before the creation steps, so those already find the root where the caller
    // asked for it.
    if (position) root->transform().SetPosition(*position);
    if (rotation) root->transform().SetRotation(*rotation);
    inst.DecodeFields();
    for (const auto& e : inst.errors()) Log::Error(e);
    inst.RunCreation();
    // A creation step may destroy its own object, as ClaimPersistentSingleton does with a
    // duplicate, so the root can be dead by now.
    return root->IsAlive() ? root : nullptr;
}

GameObject* Instantiate(const TemplateRef& t) {
    return Make(t, nullptr, nullptr, nullptr);
}
GameObject* Instantiate(const TemplateRef& t, Vec3 p, Quat r) {
    return Make(t, nullptr, &p, &r);
}
GameObject* Instantiate(const TemplateRef& t, Vec3 p) {
    return Make(t, nullptr, &p, nullptr);
}
GameObject* Instantiate(const TemplateRef& t, Transform* parent) {
    return Make(t, parent, nullptr, nullptr);
}
GameObject* Instantiate(const TemplateRef& t, Vec3 p, Quat r, Transform* parent) {
    return Make(t, parent, &p, &r);
}

}  // namespace kestra
