/*
 * Keeps a process-wide list of named content checks, and implements the scope that builds
 * templates and collects problem lines for one content file.
 */
#include "platform/content/ContentChecks.h"

#include <algorithm>
#include <utility>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/content/ObjectDesc.h"
#include "platform/core/GameObject.h"

namespace kestra {

namespace {

// A function-local static exists from its first use, so checks can be added even while other
// files' globals are being initialised.
std::vector<std::pair<std::string, ContentCheck>>& Checks() {
    static std::vector<std::pair<std::string, ContentCheck>> checks;
    return checks;
}

}  // namespace

ContentCheckScope::ContentCheckScope(ContentLibrary& content, World& world, std::string file,
                                     std::string sceneName, std::vector<GameObject*> roots,
                                     std::vector<std::string>& problems,
                                     std::function<std::string(const GameObject*)> fileOf)
    : content_(content),
      world_(world),
      file_(std::move(file)),
      sceneName_(std::move(sceneName)),
      roots_(std::move(roots)),
      problems_(problems),
      fileOf_(std::move(fileOf)) {}

// Returns nullptr if the template does not load or loads with any problem; those problems are
// dropped, not reported. `file` is written only on success.
GameObject* ContentCheckScope::BuildTemplate(const std::string& resourcePath, std::string* file) {
    std::vector<std::string> ignored;
    auto asset = content_.LoadTemplate(resourcePath, ignored);
    if (!asset || !ignored.empty()) return nullptr;
    Instantiator inst(world_, content_);
    GameObject* root = inst.BuildTemplate(*asset, nullptr);
    inst.DecodeFields();
    if (file) *file = asset->file;
    return root;
}

void ContentCheckScope::Report(const GameObject* object, const std::string& message) {
    // Prefers the file that `fileOf_` names for the object, falling back to the scope's own when
    // there is no object, no lookup or an empty answer.
    std::string authored = object && fileOf_ ? fileOf_(object) : std::string();
    Report(authored.empty() ? file_ : authored, object, message);
}

void ContentCheckScope::Report(const std::string& file, const GameObject* object,
                               const std::string& message) {
    // With file "a.json", an object whose path is "Door" and message "no mesh", the line reads
    // "a.json: object 'Door': no mesh".
    std::string line = file + ": ";
    if (object) line += "object '" + object->Path() + "': ";
    line += message;
    // Only an identical whole line is skipped; the same message for another object path is kept.
    if (std::find(problems_.begin(), problems_.end(), line) == problems_.end())
        problems_.push_back(std::move(line));
}

void AddContentCheck(const std::string& name, ContentCheck check) {
    for (auto& [n, c] : Checks())
        if (n == name) {
            // Adding a name again replaces its check but keeps its place in the order.
            c = std::move(check);
            return;
        }
    Checks().emplace_back(name, std::move(check));
}

// Returns copies in the order added, so adding checks later does not disturb a caller's loop.
std::vector<ContentCheck> ContentChecks() {
    std::vector<ContentCheck> out;
    for (const auto& [n, c] : Checks()) out.push_back(c);
    return out;
}

}  // namespace kestra
