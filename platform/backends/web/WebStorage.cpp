#include "platform/backends/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "platform/io/Files.h"

namespace kestra::WebStorage {

namespace {
unsigned long long synced = 0;

// clang-format off: JavaScript
EM_JS(void, SyncOut, (), { Module.kestraSync(); });
// clang-format on
// clang-format off: JavaScript
EM_JS(void, SyncOutThenExit, (int status), { Module.kestraSync(function() { Module.kestraExit(status); }); });
// clang-format on
}  // namespace

void SyncIfChanged() {
    if (Files::Changes() == synced) return;
    synced = Files::Changes();
    SyncOut();
}

void FinishRun(int status) {
    synced = Files::Changes();
    SyncOutThenExit(status);
}

}  // namespace kestra::WebStorage
