// In the browser an address opens in a new tab, which learns nothing of the game's page.
#include <emscripten/emscripten.h>

#include "platform/services/UrlOpener.h"

namespace kestra {

namespace {
// clang-format off: JavaScript
EM_JS(int, OpenTab, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w ? 1 : 0;
});
// clang-format on
}  // namespace

bool OpenWithSystem(const std::string& url, int* child) {
    *child = 0;
    OpenTab(url.c_str());
    // With "noopener" the browser hands back no window even when it opened the tab.
    return true;
}

}  // namespace kestra
