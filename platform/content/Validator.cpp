/*
 * Checks a content folder by building everything in it, and returns the errors, or an empty list
 * when none were found. Settings come first, then each scene, then each template. Every one of
 * these trees is built and decoded in the same World, handed to the content checks if that went
 * without errors, and destroyed before the next. RunCreation is not called, so the objects do not
 * go through their creation steps.
 */
#include "platform/content/Validator.h"

#include <algorithm>
#include <cctype>

#include "platform/content/ContentChecks.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/content/ObjectDesc.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"
#include "platform/io/Files.h"

namespace kestra {

namespace {

bool HasAddressScheme(const std::string& text) {
    // scheme ":" as addresses write it: a letter, then letters, digits, '+', '-' or '.'.
    size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (size_t i = 1; i < colon; ++i) {
        // The cast matters for bytes above 127: where char is signed they are negative, which
        // isalnum does not accept.
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool IsWebAddress(const std::string& text) {
    return text.starts_with("https://") || text.starts_with("http://");
}

// The data folder is made under the user's data home by this name: one plain folder name, so
// that content never places the player's progress somewhere else.
void CheckDataFolderName(ContentLibrary& content, const std::string& file, std::vector<std::string>& errors) {
    const std::string name = content.Setting("dataFolderName", "kestra");
    if (!Files::IsPlainName(name))
        errors.push_back(file + ": dataFolderName '" + name +
                         "' is not a plain folder name (no '/', not '.' or '..', not empty)");
}

// Settings that hold an address (a key ending in "Url" or "UrlBase"), and every setting whose text
// starts with an address scheme: only web pages open from the game.
void CheckAddresses(ContentLibrary& content, const std::string& file, std::vector<std::string>& errors) {
    const Value& settings = content.Settings();
    if (!settings.IsObject()) return;
    for (const auto& [key, value] : settings.AsObject()) {
        if (!value.IsString()) continue;
        const std::string& text = value.AsString();
        bool named = key.ends_with("Url") || key.ends_with("UrlBase");
        if ((named || HasAddressScheme(text)) && !IsWebAddress(text))
            errors.push_back(file + ": " + key + " '" + text + "' is not an http:// or https:// address");
    }
}

}  // namespace

std::vector<std::string> ValidateContent(const std::string& contentDir) {
    EngineOptions options;
    options.contentDir = contentDir;
    options.dataDir = "";  // never touched: nothing runs
    Engine engine(options);
    ContentLibrary& content = engine.content();
    std::vector<std::string> errors;
    // Keeps the first occurrence of each message, in order, so a template problem met again
    // through several scenes is listed once.
    auto keep = [&](const std::vector<std::string>& more) {
        for (const auto& e : more)
            if (std::find(errors.begin(), errors.end(), e) == errors.end()) errors.push_back(e);
    };

    auto settings = content.Resolve("settings.json");
    std::vector<std::string> settingErrors = content.SettingsErrors();
    if (!settings) settingErrors.push_back(contentDir + "/settings.json: cannot be resolved");
    const std::string start = content.Setting("startScene", "SplashScreen");
    if (!content.SceneExists(start))
        settingErrors.push_back(contentDir + "/settings.json: start scene '" + start + "' does not exist");
    CheckDataFolderName(content, contentDir + "/settings.json", settingErrors);
    CheckAddresses(content, contentDir + "/settings.json", settingErrors);
    keep(settingErrors);
    const std::vector<ContentCheck> checks = ContentChecks();

    for (const auto& name : content.SceneNames()) {
        std::vector<std::string> errs;
        auto scene = content.LoadScene(name, errs);
        keep(errs);
        if (!scene) continue;
        Instantiator inst(engine.world(), content);
        // No budget is passed, so BuildAll counts the roots itself.
        inst.BuildAll(scene->roots, scene->file);
        inst.DecodeFields();
        keep(inst.errors());
        // The checks see only trees that were built and read without errors, so they need not cope
        // with half-read fields.
        if (inst.errors().empty()) {
            ContentCheckScope scope(content, engine.world(), scene->file, name, inst.builtRoots(), errors,
                                    [&inst](const GameObject* o) { return inst.FileOf(o); });
            for (const auto& check : checks) check(scope);
        }
        // The World must be emptied here, because path references can look beyond their own file,
        // and the next scene could otherwise resolve one to an object left over from this scene.
        engine.world().DestroySceneObjects();
        engine.world().EndOfFrame();
    }
    // Templates are also built on their own, which covers those that no scene uses and those whose
    // scene failed to load.
    for (const auto& path : content.TemplatePaths()) {
        std::vector<std::string> errs;
        auto asset = content.LoadTemplate(path, errs);
        keep(errs);
        if (!asset) continue;
        Instantiator inst(engine.world(), content);
        GameObject* root = inst.BuildTemplate(*asset, nullptr);
        inst.DecodeFields();
        keep(inst.errors());
        // The scene name is passed empty, since a template is checked here outside any scene, and
        // its root is the only one in the list.
        if (inst.errors().empty() && root) {
            ContentCheckScope scope(content, engine.world(), asset->file, "", {root}, errors,
                                    [&inst](const GameObject* o) { return inst.FileOf(o); });
            for (const auto& check : checks) check(scope);
        }
        engine.world().DestroySceneObjects();
        engine.world().EndOfFrame();
    }
    return errors;
}

}  // namespace kestra
