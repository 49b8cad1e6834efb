// Checks every scene and template of a content folder: structure, component types, field names
// and values, references and paths, the settings (a plain data folder name, web addresses only),
// then the checks the kit and the game add (ContentChecks.h) on each file that built without a
// fault. Nothing is run: objects are built and their fields read, without creation steps.
#pragma once

#include <string>
#include <vector>

namespace kestra {

// One line per problem: "file: object 'path': message". Empty when the content is clean.
std::vector<std::string> ValidateContent(const std::string& contentDir);

}  // namespace kestra
