// The scene and template loader: whatever a scene or template file holds, reading and building
// it as --validate does gives errors naming the file, and never throws, hangs or crashes.
#include <cstdlib>
#include <filesystem>

#include "FuzzSupport.h"
#include "game/RegisterGameTypes.h"
#include "kit/RegisterKitTypes.h"
#include "platform/RegisterPlatformTypes.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiator.h"
#include "platform/content/ObjectDesc.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace kestra;
namespace fs = std::filesystem;

namespace {
// A copy of the real content folder whose scenes folder holds only the input.
struct Setup {
    std::string content;
    Engine* engine = nullptr;
    Setup() {
        Log::SetStderr(false);
        RegisterPlatformTypes();
        RegisterKitTypes();
        RegisterGameTypes();
        std::string dir = fuzz::ScratchDir("content");
        content = dir + "/content";
        // Copied, not linked: a link that leads out of the content folder is refused.
        fs::copy(KESTRA_CONTENT_DIR, content,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::remove_all(content + "/scenes");
        fs::create_directories(content + "/scenes");
        EngineOptions options;
        options.contentDir = content;
        options.dataDir = dir + "/data";
        options.ads = "none";
        engine = new Engine(options);
    }
};

void Check(const std::vector<std::string>& errors) {
    for (const auto& e : errors)
        if (e.find(".json") == std::string::npos) std::abort();  // every error names its file
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    Engine& engine = *setup.engine;
    fuzz::WriteFile(setup.content + "/scenes/Fuzz.json", data, size);
    fuzz::WriteFile(setup.content + "/templates/Fuzz.json", data, size);
    ContentLibrary& content = engine.content();
    content.ClearCache();

    std::vector<std::string> errors;
    if (auto scene = content.LoadScene("Fuzz", errors)) {
        Instantiator inst(engine.world(), content);
        inst.BuildAll(scene->roots, scene->file);
        inst.DecodeFields();
        Check(inst.errors());
    }
    Check(errors);
    errors.clear();
    if (auto asset = content.LoadTemplate("Fuzz", errors)) {
        Instantiator inst(engine.world(), content);
        inst.BuildTemplate(*asset, nullptr);
        inst.DecodeFields();
        Check(inst.errors());
    }
    Check(errors);
    engine.world().DestroySceneObjects();
    engine.world().EndOfFrame();
    return 0;
}
