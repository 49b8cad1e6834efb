/*
 * Looks for the window module in two places derived from the executable's path, loads the first
 * file that exists and installs the window system its entry function returns. Failures come back
 * as false with a message.
 */
#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/render/WindowSystem.h"

namespace fs = std::filesystem;

namespace kestra {

std::vector<std::string> WindowModuleCandidates(const std::string& executable) {
    if (executable.empty()) return {};
    fs::path dir = fs::path(executable).parent_path();
    return {(dir / kInstalledModuleDir / kWindowModuleFile).lexically_normal().string(),
            (dir / kWindowModuleFile).lexically_normal().string()};
}

bool LoadWindowModule(const std::string& executable, std::string& error) {
    // A window system already in place is kept, so a repeated call loads nothing.
    if (WindowSystem::Installed()) return true;
    std::vector<std::string> candidates = WindowModuleCandidates(executable);
    if (candidates.empty()) {
        error = std::string("the window module ") + kWindowModuleFile +
                " cannot be found: the binary's own path is unknown";
        return false;
    }
    for (const std::string& file : candidates) {
        std::error_code ec;
        // Only an absent file moves the search on. One that exists but fails to load ends it, so a
        // broken installed module is reported and not hidden by a copy beside the binary.
        if (!fs::exists(file, ec)) continue;
        // Kept loaded until the process ends: the back end's objects live as long as the engine.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = "cannot load the window module " + file + " (" + (why ? why : "unknown error") + ")";
            return false;
        }
        // dlsym gives null for a missing symbol, so the entry is tested before it is called.
        auto entry = reinterpret_cast<WindowSystemEntry>(dlsym(module, kWindowSystemEntry));
        WindowSystem* system = entry ? entry() : nullptr;
        if (!system) {
            error = "the window module " + file + " has no window system (" + kWindowSystemEntry + ")";
            dlclose(module);
            return false;
        }
        WindowSystem::Install(system);
        return true;
    }
    // Reached only when no candidate exists, so the message lists them all.
    std::string looked;
    for (const std::string& file : candidates) looked += (looked.empty() ? "" : ", ") + file;
    error = std::string("the window module ") + kWindowModuleFile + " is missing (looked for " + looked +
            "); a headless run (--headless) works without it";
    return false;
}

}  // namespace kestra
