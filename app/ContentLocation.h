// Where the binary finds its content folder: the one the command line names, else the one
// installed beside the binary, else the source tree's (a run from the build folder).
#pragma once

#include <optional>
#include <string>

namespace kestra {

// The installed content folder, relative to the folder holding the executable.
inline constexpr const char* kInstalledContentDir = "../share/kestra-rail-shooter/content";

struct ContentSearch {
    std::string requested;   // --content; when set, the only place looked in
    std::string executable;  // the binary's own path; empty when unknown
    std::string buildTree;   // the source tree's content folder
};

// The first usable folder (an existing, readable directory), or nullopt with `error` set to one
// line naming every place looked in.
std::optional<std::string> LocateContent(const ContentSearch& search, std::string& error);

// The running binary's path, from /proc/self/exe; empty when it cannot be read.
std::string ExecutablePath();

}  // namespace kestra
