// Where a windowed run finds the windowed back end (window, renderer, sound device), which is
// built as a module of its own so that a headless run never maps SDL2 or OpenGL: installed at
// ../lib/kestra-rail-shooter/ from the binary's folder, or beside the binary in a build folder.
// Only these places, both taken from the binary's own path, are tried: nothing from the command
// line or the environment chooses what code is loaded.
#pragma once

#include <string>
#include <vector>

namespace kestra {

inline constexpr const char* kWindowModuleFile = "libkestra-window.so";
inline constexpr const char* kInstalledModuleDir = "../lib/kestra-rail-shooter";

// The places looked in, in order, for the binary at `executable`.
std::vector<std::string> WindowModuleCandidates(const std::string& executable);

// Loads the first candidate that exists and installs its back end (WindowSystem::Install);
// false with `error` naming the file that failed to load, or every place looked in.
bool LoadWindowModule(const std::string& executable, std::string& error);

}  // namespace kestra
