/*
 * Starts xdg-open through posix_spawnp without waiting for it; the caller gets the process id and
 * has to collect the child.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/types.h>

extern char** environ;

namespace kestra {

bool OpenWithSystem(const std::string& url, int* child) {
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
        return false;
    *child = static_cast<int>(pid);
    return true;
}

}  // namespace kestra
