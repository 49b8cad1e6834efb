#include "platform/content/Validator.h"

#include <algorithm>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/core/Engine.h"
#include "platform/core/World.h"

namespace kestra {

std::vector<std::string> ValidateContent(const std::string& contentDir) {
    EngineOptions options;
    options.contentDir = contentDir;
    options.dataDir = "";  // never touched: nothing runs
    Engine engine(options);
    ContentLibrary& content = engine.content();
    std::vector<std::string> errors;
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
    keep(settingErrors);

    for (const auto& name : content.SceneNames()) {
        std::vector<std::string> errs;
        auto scene = content.LoadScene(name, errs);
        keep(errs);
        if (!scene) continue;
        Instantiator inst(engine.world(), content);
        inst.BuildAll(scene->roots, scene->file);
        inst.DecodeFields();
        keep(inst.errors());
        engine.world().DestroySceneObjects();
        engine.world().EndOfFrame();
    }
    for (const auto& path : content.TemplatePaths()) {
        std::vector<std::string> errs;
        auto asset = content.LoadTemplate(path, errs);
        keep(errs);
        if (!asset) continue;
        Instantiator inst(engine.world(), content);
        inst.BuildTemplate(*asset, nullptr);
        inst.DecodeFields();
        keep(inst.errors());
        engine.world().DestroySceneObjects();
        engine.world().EndOfFrame();
    }
    return errors;
}

}  // namespace kestra
