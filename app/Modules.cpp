#include "app/Modules.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/physics/CollisionWorld.h"
#include "platform/render/WindowSystem.h"

namespace fs = std::filesystem;

namespace kestra {

namespace {
// Opens `file` and returns the value of its entry function, or nullptr with `error` set. The
// module stays loaded until the process ends: what it makes lives as long as the engine.
void* EntryOf(const std::string& file, const char* entry, std::string& error) {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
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

std::string physicsModule;

std::unique_ptr<CollisionWorld> MakeFromPhysicsModule() {
    static CollisionWorld::Maker make = [] {
        std::string error;
        auto entry =
            reinterpret_cast<CollisionWorldEntry>(EntryOf(physicsModule, kCollisionWorldEntry, error));
        CollisionWorld::Maker m = entry ? entry() : nullptr;
        if (!m) {
            // The installation is broken; going on without collisions would play a different game.
            Log::Error("kestra: " +
                       (error.empty() ? "the module " + physicsModule + " makes no collision world" : error));
            std::fflush(nullptr);
            std::_Exit(1);
        }
        return m;
    }();
    return make();
}
}  // namespace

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
        if (entry) error = "the module " + *file + " has no window system";
        return false;
    }
    WindowSystem::Install(system);
    return true;
}

bool PreparePhysicsModule(const std::string& executable, std::string& error) {
    auto file = FindModule(executable, kPhysicsModuleFile, error);
    if (!file) return false;
    physicsModule = *file;
    CollisionWorld::SetMaker(&MakeFromPhysicsModule);
    return true;
}

}  // namespace kestra
