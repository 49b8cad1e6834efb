// Makes live objects from object descriptions: builds the whole tree, then reads every field
// (so references can point anywhere in the tree), then runs the creation steps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/ObjectNameIndex.h"
#include "platform/core/DecodeContext.h"

namespace kestra {

struct ComponentDesc;
struct ObjectDesc;
struct TemplateAsset;

class Component;
class ContentLibrary;
class ObjectBudget;
class GameObject;
class Transform;
class World;

class Instantiator : public DecodeContext {
  public:
    Instantiator(World& world, ContentLibrary& content) : world_(world), content_(content) {}

    // Builds one tree under `parent` (none: a root). Returns its root.
    GameObject* Build(const ObjectDesc& desc, Transform* parent);
    // Builds several trees that share one set of ids (the roots of a scene).
    // `budget`, when given, is the one the caller already checked these roots with (its counts are
    // reused); otherwise they are counted here.
    void BuildAll(const std::vector<std::shared_ptr<const ObjectDesc>>& roots, const std::string& file,
                  ObjectBudget* budget = nullptr);
    GameObject* BuildTemplate(const TemplateAsset& asset, Transform* parent);
    // Reads every field of everything built so far.
    void DecodeFields();
    // Creation steps for every built root (all Awake, then all OnEnable).
    void RunCreation();

    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<GameObject*>& builtRoots() const { return roots_; }
    // The file an object built here was authored in (a template's, for the objects of an
    // instance); empty for an object not built here.
    std::string FileOf(const GameObject* object) const;

    // DecodeContext
    GameObject* ResolveObject(const Value& ref) override;
    std::shared_ptr<const TemplateAsset> ResolveTemplate(const std::string& path) override;
    void Error(const std::string& message) override;

  private:
    struct Scope {
        std::string file;
        std::unordered_map<std::string, GameObject*> ids;
        std::vector<GameObject*> objects;
        // Path look-ups among the objects: the first `indexed` of them are in `names`.
        ObjectNameIndex names;
        size_t indexed = 0;
    };
    struct Pending {
        Component* component;
        GameObject* object;
        const ComponentDesc* desc;
        Scope* scope;
    };
    GameObject* BuildIn(const ObjectDesc& desc, Transform* parent, Scope* scope, int depth);
    void ApplyObjectValues(GameObject* o, const ObjectDesc& desc);
    void ApplyOverride(GameObject* root, const ObjectDesc& desc, Scope* scope, int depth);
    Scope* NewScope(const std::string& file);
    // World::Find(path, including inactive objects), for path references outside their own file.
    GameObject* FindInWorld(std::string_view path);
    // The first object of the scope, in build order, that matches `path`.
    GameObject* FindInScope(Scope& scope, std::string_view path);

    World& world_;
    ContentLibrary& content_;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<Pending> pending_;
    std::vector<GameObject*> roots_;
    std::vector<std::string> errors_;
    const Pending* current_ = nullptr;
    // While fields are read: every world object by name, in scene order. A walk over the objects
    // costs about what making an index does, so the first few look-ups walk and later ones use it.
    static constexpr size_t kWalksBeforeIndex = 2;
    // A file's own objects are indexed likewise, unless they are this few.
    static constexpr size_t kScopeScanLimit = 8;
    ObjectNameIndex worldNames_;
    size_t worldLookups_ = 0;
};

}  // namespace kestra
