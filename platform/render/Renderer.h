// What draws the frame in a windowed run, as the rest of the engine sees it. The renderer is an
// engine service under this type; headless runs have none.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace kestra {

class Renderer : public EngineService {
  public:
    ~Renderer() override;

    // Draws the current state into the back buffer.
    virtual void RenderFrame() = 0;
    // Draws the current state again and writes it to a PNG file.
    virtual bool SaveScreenshot(const std::string& file, std::string* error) = 0;
    // The colour of one pixel of the back buffer (origin bottom-left), after RenderFrame.
    virtual Color ReadPixel(int x, int y) = 0;
    // Waits until the GPU has done every command given (benchmarks).
    virtual void Finish() = 0;
    virtual int framesRendered() const = 0;
    // Draw calls of the last frame.
    virtual int drawCalls() const = 0;
};

}  // namespace kestra
