/*
 * Hands file changes to the page's kestraSync; SyncIfChanged skips the call while the Files change
 * count equals the last one noted.
 */
#include "platform/web/WebStorage.h"

#include <emscripten/emscripten.h>

#include "platform/services/Files.h"

namespace kestra::WebStorage {

namespace {
unsigned long long synced = 0;

EM_JS(void, SyncOut, (), { Module.kestraSync(); });
// The exit runs in the callback given to kestraSync, not straight after the call.
EM_JS(void, SyncOutThenExit, (int status), { Module.kestraSync(function() { Module.kestraExit(status); }); });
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
