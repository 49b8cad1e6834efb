// The data folder in the browser: the page mounts it on IndexedDB (Emscripten's IDBFS) and
// reads it in before the game starts (web/pre.js); the game writes files there as on the
// desktop, in the same format, and these calls copy what changed out to IndexedDB.
#pragma once

namespace kestra::WebStorage {

// Starts a copy to IndexedDB when a file was written, moved or deleted since the last one. One
// copy runs at a time; a change during one is copied by the next.
void SyncIfChanged();

// Copies what is left to IndexedDB, then tells the page the run ended with `status`
// (window.kestraExitStatus), so that a test that reloads the page finds every save kept.
void FinishRun(int status);

}  // namespace kestra::WebStorage
