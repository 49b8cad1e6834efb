// The running application: its platform identity, quitting, opening web addresses in the
// desktop's opener, the package identifier, and the display sleep time-out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kestra {

enum class RuntimePlatform { Desktop, Android };

struct Application {
    static RuntimePlatform platform();
    static bool IsAndroid() { return platform() == RuntimePlatform::Android; }
    static void Quit();
    // The package identifier from content/settings.json ("packageIdentifier").
    static std::string identifier();
    // Hands the address to the desktop's opener (xdg-open) as one argument, never through a
    // shell. Only http and https addresses are opened.
    static bool OpenURL(const std::string& url);
    // Every address asked to be opened in this process (tests, scripts).
    static const std::vector<std::string>& openedUrls();
    // "never sleep" (-1) or a number of seconds; kept for the platform, no effect on a desktop.
    static void SetSleepTimeout(int seconds);
    static int sleepTimeout();
    // Off unless a windowed game turns it on: headless runs, scenario scripts and tests log and
    // record the address and start nothing.
    static void SetOpenerEnabled(bool on);
    static bool openerEnabled();
    // Collects the openers that have ended (no zombie processes stay). With `waitSeconds` > 0,
    // waits up to that long for the rest. Run every frame of a windowed game and at its end.
    static void ReapChildren(double waitSeconds = 0);
    // Openers started and not yet collected.
    static size_t runningChildren();
};

}  // namespace kestra
