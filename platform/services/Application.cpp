/*
 * Process-wide state sits behind static methods: the addresses seen, the opener switch, the child
 * processes and a sleep value live in file-level variables. OpenURL filters and records an address
 * and, with the opener enabled, starts a child whose id ReapChildren later polls. The platform,
 * identifier and quit calls ask the current engine and cope with there being none.
 */
#include "platform/services/Application.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/UrlOpener.h"

namespace kestra {

namespace {
std::vector<std::string> gOpened;
bool gOpener = false;
std::vector<pid_t> gChildren;
int gSleep = -2;
}  // namespace

RuntimePlatform Application::platform() {
    Engine* e = Engine::Current();
    return e && e->options().platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
}

void Application::Quit() {
    Log::Info("Application quit requested");
    if (Engine* e = Engine::Current()) e->Quit();
}

std::string Application::identifier() {
    Engine* e = Engine::Current();
    return e ? e->content().Setting("packageIdentifier") : std::string();
}

bool Application::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Not opening '" + url + "': only http and https addresses are opened");
        return false;
    }
    // Recorded before the switch is looked at, so the list also holds addresses that were only
    // logged or whose opener failed to start.
    gOpened.push_back(url);
    Log::Info("Open URL: " + url);
    if (!gOpener) return true;
    ReapChildren();
    int pid = 0;
    if (!OpenWithSystem(url, &pid)) {
        Log::Warning("No opener for " + url);
        return false;
    }
    // The opener returns at once; it is collected by ReapChildren.
    if (pid > 0) gChildren.push_back(pid);
    return true;
}

void Application::ReapChildren(double waitSeconds) {
    auto collect = [] {
        // WNOHANG makes waitpid return 0 while the child still runs, which keeps its entry; an
        // error other than EINTR drops it, so an id that cannot be waited for does not linger.
        std::erase_if(gChildren, [](pid_t pid) {
            pid_t r = waitpid(pid, nullptr, WNOHANG);
            return r == pid || (r < 0 && errno != EINTR);
        });
    };
    collect();
    // Time is counted in 10 ms sleeps, not by a clock: 0.025 allows at most three rounds, and the
    // default 0 none.
    for (double waited = 0; !gChildren.empty() && waited < waitSeconds; waited += 0.01) {
        usleep(10000);
        collect();
    }
}

size_t Application::runningChildren() {
    return gChildren.size();
}

bool Application::openerEnabled() {
    return gOpener;
}

const std::vector<std::string>& Application::openedUrls() {
    return gOpened;
}
void Application::SetSleepTimeout(int seconds) {
    gSleep = seconds;
}
int Application::sleepTimeout() {
    return gSleep;
}
void Application::SetOpenerEnabled(bool on) {
    gOpener = on;
}

}  // namespace kestra
