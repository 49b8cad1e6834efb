// Where the binary finds its modules: the windowed back end (window, renderer, sound device),
// which a windowed run loads so that a headless run never maps SDL2 or OpenGL; the collision
// detection, loaded when the first physics world is made, so that a run without colliders never
// maps Bullet; and the glTF reader, loaded when the first model is read (tinygltf). Both are installed at
// ../lib/kestra-rail-shooter/ from the binary's folder, or lie beside the binary in a build folder. Only
// these places, both taken from the binary's own path, are tried: nothing from the command line or the
// environment chooses what code is loaded.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestra {

inline constexpr const char* kWindowModuleFile = "libkestra-window.so";
inline constexpr const char* kPhysicsModuleFile = "libkestra-physics.so";
inline constexpr const char* kModelsModuleFile = "libkestra-models.so";
inline constexpr const char* kInstalledModuleDir = "../lib/kestra-rail-shooter";

// The places looked in, in order, for module `file` of the binary at `executable`.
std::vector<std::string> ModuleCandidates(const std::string& executable, const std::string& file);

// The first candidate that exists; nullopt with `error` naming every place looked in.
std::optional<std::string> FindModule(const std::string& executable, const std::string& file,
                                      std::string& error);

// Loads the window module and installs its back end (WindowSystem::Install); false with `error`
// naming the file that failed to load, or every place looked in.
bool LoadWindowModule(const std::string& executable, std::string& error);

// Finds the physics and models modules and makes them the source of collision worlds and model
// files, each loaded when first needed; false with `error` naming every place looked in for the
// one that is missing.
bool PrepareEngineModules(const std::string& executable, std::string& error);

}  // namespace kestra
