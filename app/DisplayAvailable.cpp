/*
 * Looks for an X11 or Wayland display; an empty variable counts as unset.
 */
#include <cstdlib>

#include "app/GameLoop.h"

namespace kestra {

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace kestra
