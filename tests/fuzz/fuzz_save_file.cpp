// The save-file reader with its digest: whatever SavedGame.json holds, loading it ends with a
// current record whose file verifies, and the file the player had is never lost (it loads, or
// it is kept aside).
#include <cstdlib>

#include "FuzzSupport.h"
#include "kit/session/Kestra_SaveLoad.h"
#include "kit/session/SaveData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

using namespace kestra;

namespace {
Engine& TheEngine() {
    static Engine* engine = [] {
        Log::SetStderr(false);
        EngineOptions options;
        options.contentDir = KESTRA_CONTENT_DIR;
        options.dataDir = fuzz::ScratchDir("save");
        options.ads = "none";
        return new Engine(options);
    }();
    return *engine;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine& engine = TheEngine();
    fuzz::Empty(engine.dataDir());
    const std::string path = Kestra_SaveLoad::GetSavePath();
    fuzz::WriteFile(path, data, size);

    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    if (!SaveData::Instance()) std::abort();
    const std::string loaded = SaveData::Instance()->ToJson();

    // What the player had is still there: left in place (it loaded), or kept aside whole.
    const std::string input(reinterpret_cast<const char*>(data), size);
    bool kept = false;
    for (const char* suffix : {"", ".corrupt", ".modified"})
        if (auto copy = Files::ReadText(path + suffix); copy && *copy == input) kept = true;
    if (!kept) std::abort();
    if (Files::Exists(Files::TempPathFor(path))) std::abort();

    // The file now in place loads without a reset and gives the same record.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine.dataDir())) files += e.is_regular_file();
    SaveData::Instance() = std::make_shared<SaveData>();
    Kestra_SaveLoad::LoadProgress();
    if (SaveData::Instance()->ToJson() != loaded) std::abort();
    size_t after = 0;
    for (const auto& e : std::filesystem::directory_iterator(engine.dataDir())) after += e.is_regular_file();
    if (after != files) std::abort();
    return 0;
}
