// Hands an address to the system's own opener: the desktop's (xdg-open, as one argument, never
// through a shell) or, in the browser build, a new tab of the browser.
#pragma once

#include <string>

namespace kestra {

// False when no opener could be started. `child` gets the process to collect later, or 0 when
// there is none.
bool OpenWithSystem(const std::string& url, int* child);

}  // namespace kestra
