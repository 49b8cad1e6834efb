// The content folder: scene files (scenes/<Name>.json), object templates by resource path
// (templates/<path>.json), settings.json, and the files the game reads (audio, sprites).
// Every path is confined to the folder. Parsed files and resolved paths are cached.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ReadLimits.h"
#include "platform/core/Value.h"

namespace kestra {

struct ObjectDesc;
struct SceneDesc;
struct TemplateAsset;

class ContentLibrary {
  public:
    explicit ContentLibrary(std::string root);

    const std::string& root() const { return root_; }
    // The absolute path of a file under the content folder, or nothing (with a message) when the
    // relative path is absolute or leaves the folder.
    std::optional<std::string> Resolve(const std::string& relative, std::string* error = nullptr) const;
    // An existing asset file `folder`/`name` (given `extension` when the name has none), e.g.
    // sprites/coin.png; nothing with "<kind> '<name>' ..." in `error` otherwise.
    std::optional<std::string> ResolveAsset(const std::string& folder, const std::string& name,
                                            const std::string& extension, const std::string& kind,
                                            std::string* error) const;

    bool SceneExists(const std::string& name) const;
    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplatePaths() const;

    // Errors are appended as one line each: "file: object 'path': message".
    std::shared_ptr<const SceneDesc> LoadScene(const std::string& name, std::vector<std::string>& errors);
    std::shared_ptr<const TemplateAsset> LoadTemplate(const std::string& resourcePath,
                                                      std::vector<std::string>& errors);

    // content/settings.json (an empty object when absent). Every setting is a text; a file that
    // cannot be read, or a member that is not a text, is reported in SettingsErrors() and the
    // default is used in its place.
    const Value& Settings();
    const std::vector<std::string>& SettingsErrors();
    // The most objects one scene or one instantiation may make: the integer setting
    // "maxSceneObjects", else kDefaultMaxSceneObjects.
    size_t MaxSceneObjects();
    // The integer settings ("maxSceneObjects", the read limits "maxModelVertices",
    // "maxModelIndices", "maxImagePixels", "maxAudioSeconds", "minSampleRate", "maxSampleRate",
    // and the log's "maxLogBytes"): each a positive integer, else `fallback`.
    static bool IsIntegerSetting(const std::string& key);
    uint64_t IntegerSetting(const std::string& key, uint64_t fallback);
    // The read limits, each from its setting, else its default.
    ReadLimits ReadLimitSettings();
    std::string Setting(const std::string& key, const std::string& fallback = {});

    void ClearCache();

  private:
    // One object of a scene or template file; its problems are "file: object 'path': message".
    // The members that lead to other objects or files are read by the functions below; the
    // object's own settings, transform and components by the .cpp's helpers.
    std::shared_ptr<const ObjectDesc> ParseObject(const Value& v, const std::string& file,
                                                  const std::string& where, std::vector<std::string>& errors,
                                                  int depth);
    // "children": objects parsed under `path`.
    void ReadChildren(const Value& value, ObjectDesc& d, const std::string& path,
                      std::vector<std::string>& errors, int depth);
    // "instance": the template it instances, loaded (and cached) by resource path.
    void ReadTemplateReference(const Value& value, ObjectDesc& d, const std::string& path,
                               std::vector<std::string>& errors);
    // "overrides": objects by child path, for a template instance only.
    void ReadOverrides(const Value& value, ObjectDesc& d, const std::string& path,
                       std::vector<std::string>& errors, int depth);
    std::optional<Value> ReadJson(const std::string& path, const std::string& display,
                                  std::vector<std::string>& errors);

    std::string root_;
    // Paths found inside the folder (by relative path) and asset files found to exist: asked
    // again at every scene load, they are looked up on disk once until ClearCache.
    mutable std::string canonicalRoot_;
    mutable std::map<std::string, std::string> resolved_;
    mutable std::map<std::string, std::string> assets_;
    std::map<std::string, std::shared_ptr<const SceneDesc>> scenes_;
    std::map<std::string, std::shared_ptr<const TemplateAsset>> templates_;
    std::vector<std::string> loading_;  // templates being parsed: an instance of itself is a cycle
    std::optional<Value> settings_;
    std::vector<std::string> settingsErrors_;
};

inline constexpr size_t kDefaultMaxSceneObjects = 100000;
// The largest content file read: a scene, a template or the settings.
inline constexpr size_t kMaxContentFileBytes = 16u << 20;

}  // namespace kestra
