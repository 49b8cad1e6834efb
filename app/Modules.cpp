/*
 * Finds shared libraries near the executable, opens them and takes one entry function from each.
 * The window module is loaded at once, when asked for. For physics and models only the files are
 * located at start; small functions registered with the engine open them at the first use. A
 * missing file is therefore reported early through `error`, while a file that fails to load later
 * ends the process.
 */
#include "app/Modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/render/ModelAsset.h"
#include "platform/render/WindowSystem.h"

namespace fs = std::filesystem;

namespace kestra {

namespace {
// Opens `file` and returns the value of its entry function, or nullptr with `error` set. The
// module stays loaded until the process ends: what it makes lives as long as the engine.
void* EntryOf(const std::string& file, const char* entry, std::string& error) {
    // RTLD_NOW resolves the module's functions here, so a missing one is reported now and not in
    // the middle of a game. RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror may return null, which must not be added to a string.
        const char* why = dlerror();
        error = "cannot load the module " + file + " (" + (why ? why : "unknown error") + ")";
        return nullptr;
    }
    void* symbol = dlsym(module, entry);
    if (!symbol) {
        error = "the module " + file + " has no " + entry;
        dlclose(module);
    }
    return symbol;
}

// A module found at start and loaded when first needed. The installation is broken when it does
// not load then: going on without it would play a different game, so the run ends, saying why.
struct LazyModule {
    std::string file;
    const char* entry;
    void* Entry() {
        std::string error;
        if (void* symbol = EntryOf(file, entry, error)) return symbol;
        Log::Error("kestra: " + error);
        // _Exit skips the normal exit work and may drop buffered output, so the streams are
        // flushed first.
        std::fflush(nullptr);
        std::_Exit(1);
    }
};
// The file names stay empty until PrepareEngineModules fills them in.
LazyModule physicsModule{{}, kCollisionWorldEntry};
LazyModule modelsModule{{}, kModelReaderEntry};

std::unique_ptr<CollisionWorld> MakeFromPhysicsModule() {
    // Being static, this loads the module on the first call only. The symbol is itself a function,
    // and calling it yields the maker that later calls reuse.
    static CollisionWorld::Maker make = reinterpret_cast<CollisionWorldEntry>(physicsModule.Entry())();
    return make ? make() : nullptr;
}

std::shared_ptr<ModelAsset> ReadWithModelsModule(const std::string& file, std::string* error) {
    static ModelReader read = reinterpret_cast<ModelReaderEntry>(modelsModule.Entry())();
    if (!read) {
        if (error) *error = "the module " + modelsModule.file + " reads no models";
        return nullptr;
    }
    return read(file, error);
}
}  // namespace

// /opt/k/bin/kestra gives first /opt/k/lib/kestra-rail-shooter/ and then /opt/k/bin/, each
// followed by `file`.
std::vector<std::string> ModuleCandidates(const std::string& executable, const std::string& file) {
    if (executable.empty()) return {};
    fs::path dir = fs::path(executable).parent_path();
    return {(dir / kInstalledModuleDir / file).lexically_normal().string(),
            (dir / file).lexically_normal().string()};
}

std::optional<std::string> FindModule(const std::string& executable, const std::string& file,
                                      std::string& error) {
    std::vector<std::string> candidates = ModuleCandidates(executable, file);
    if (candidates.empty()) {
        error = "the module " + file + " cannot be found: the binary's own path is unknown";
        return std::nullopt;
    }
    std::string looked;
    for (const std::string& candidate : candidates) {
        // With an error code, a path that cannot be examined counts as absent instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
        looked += (looked.empty() ? "" : ", ") + candidate;
    }
    error = "the module " + file + " is missing (looked for " + looked + ")";
    return std::nullopt;
}

bool LoadWindowModule(const std::string& executable, std::string& error) {
    if (WindowSystem::Installed()) return true;
    auto file = FindModule(executable, kWindowModuleFile, error);
    if (!file) {
        error += "; a headless run (--headless) works without it";
        return false;
    }
    auto entry = reinterpret_cast<WindowSystemEntry>(EntryOf(*file, kWindowSystemEntry, error));
    WindowSystem* system = entry ? entry() : nullptr;
    if (!system) {
        // Without an entry function EntryOf has already set the message, which must not be
        // replaced.
        if (entry) error = "the module " + *file + " has no window system";
        return false;
    }
    WindowSystem::Install(system);
    return true;
}

// Both files are found before anything is stored or registered, so a failure changes nothing but
// `error`.
bool PrepareEngineModules(const std::string& executable, std::string& error) {
    auto physics = FindModule(executable, kPhysicsModuleFile, error);
    if (!physics) return false;
    auto models = FindModule(executable, kModelsModuleFile, error);
    if (!models) return false;
    physicsModule.file = *physics;
    modelsModule.file = *models;
    CollisionWorld::SetMaker(&MakeFromPhysicsModule);
    SetModelReader(&ReadWithModelsModule);
    return true;
}

}  // namespace kestra
