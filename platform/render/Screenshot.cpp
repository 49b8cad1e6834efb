/*
 * Passes a screenshot request on to the engine's renderer service, or fails with a message when
 * there is none.
 */
#include "platform/render/Screenshot.h"

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace kestra {

bool SaveScreenshot(Engine& engine, const std::string& file, std::string* error) {
    Renderer* r = engine.FindService<Renderer>();
    if (!r) {
        // A null `error` drops the message; the result is still false.
        if (error) *error = "no screenshot: a headless run renders nothing (" + file + " not written)";
        return false;
    }
    return r->SaveScreenshot(file, error);
}

}  // namespace kestra
