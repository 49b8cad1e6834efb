// Checks of built content that need more than the engine layer knows: the kit and the game add
// theirs (what makes a level playable, what opens a mode) and the validator runs every one on
// each scene and template after its objects are built and their fields read. Nothing is run.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestra {

class ContentLibrary;
class GameObject;
class World;

class ContentCheckScope {
  public:
    // `fileOf` names the file a built object was authored in (empty when unknown).
    ContentCheckScope(ContentLibrary& content, World& world, std::string file, std::string sceneName,
                      std::vector<GameObject*> roots, std::vector<std::string>& problems,
                      std::function<std::string(const GameObject*)> fileOf = {});

    ContentLibrary& content() const { return content_; }
    World& world() const { return world_; }
    // The file checked, as messages name it.
    const std::string& file() const { return file_; }
    // The scene's name; empty while a template is checked.
    const std::string& sceneName() const { return sceneName_; }
    // The objects built from the file.
    const std::vector<GameObject*>& roots() const { return roots_; }

    // Builds a template alone beside the checked objects (gone with them), with its fields read,
    // for checks that compare two files; its file's name in `file`. None when it is missing or
    // broken (those faults are reported where the template itself is checked).
    GameObject* BuildTemplate(const std::string& resourcePath, std::string* file = nullptr);

    // One problem, in the validator's style: "file: object 'path': message", naming the file the
    // object was authored in (a template's, for an object of an instance), else the checked file.
    void Report(const GameObject* object, const std::string& message);
    void Report(const std::string& file, const GameObject* object, const std::string& message);

  private:
    ContentLibrary& content_;
    World& world_;
    std::string file_;
    std::string sceneName_;
    std::vector<GameObject*> roots_;
    std::vector<std::string>& problems_;
    std::function<std::string(const GameObject*)> fileOf_;
};

using ContentCheck = std::function<void(ContentCheckScope&)>;

// Adds a check under a name; adding again under the same name replaces it, so registration may
// run more than once.
void AddContentCheck(const std::string& name, ContentCheck check);
// Every check added, in the order of their first registration.
std::vector<ContentCheck> ContentChecks();

}  // namespace kestra
