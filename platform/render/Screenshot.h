// Writes the last rendered frame to a PNG file. Headless runs render nothing, so there is
// nothing to write: false, with a message saying so.
#pragma once

#include <string>

namespace kestra {

class Engine;

bool SaveScreenshot(Engine& engine, const std::string& file, std::string* error);

}  // namespace kestra
