// The browser build links its back ends in: the page's canvas as the window system, Bullet and
// tinygltf directly, so there is nothing to find or load.
#include "app/GameLoop.h"
#include "app/Modules.h"
#include "platform/backends/bullet/BulletCollisionWorld.h"
#include "platform/backends/gltf/GltfReader.h"
#include "platform/backends/web/WebWindowSystem.h"

namespace kestra {

std::vector<std::string> ModuleCandidates(const std::string&, const std::string&) {
    return {};
}

std::optional<std::string> FindModule(const std::string&, const std::string& file, std::string& error) {
    error = "the browser build loads no module (" + file + ")";
    return std::nullopt;
}

bool LoadWindowModule(const std::string&, std::string&) {
    if (!WindowSystem::Installed()) WindowSystem::Install(&WebWindowSystem());
    return true;
}

bool PrepareEngineModules(const std::string&, std::string&) {
    CollisionWorld::SetMaker(&MakeBulletCollisionWorld);
    SetModelReader(&ReadGltfModel);
    return true;
}

// The page's canvas is always there to draw on.
bool DisplayAvailable() {
    return true;
}

}  // namespace kestra
