#include "platform/services/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

extern char** environ;

namespace kestra {

namespace {
std::vector<std::string> gOpened;
bool gOpener = true;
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
    return e ? e->content().Setting("packageIdentifier", "com.kestra.railshooter") : "com.kestra.railshooter";
}

bool Application::OpenURL(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("Not opening '" + url + "': only http and https addresses are opened");
        return false;
    }
    gOpened.push_back(url);
    Log::Info("Open URL: " + url);
    if (!gOpener) return true;
    pid_t pid = 0;
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        Log::Warning("No opener for " + url);
        return false;
    }
    // Reap it in the background: the opener returns at once.
    waitpid(pid, nullptr, WNOHANG);
    return true;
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
