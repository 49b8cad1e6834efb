// What this binary was built as: the product's name, its version and the source commit.
#pragma once

#include <string>

namespace kestra {

struct BuildInfo {
    static const char* Name();
    static const char* Version();
    // The git commit of the sources ("-dirty" when they had changes); empty outside git.
    static const char* Commit();
    // "Kestra Rail Shooter 0.1.0 (commit 1a2b3c4d5e6f)", what --version prints.
    static std::string VersionLine();
};

}  // namespace kestra
