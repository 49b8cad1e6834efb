// The windowed back end on SDL2 and OpenGL: the Window, the GlRenderer and SDL's sound device.
// It is built into the window module, which the game loads only for a windowed run; tests and
// benchmarks that draw link it directly.
#pragma once

#include "platform/render/WindowSystem.h"

namespace kestra {

WindowSystem& SdlWindowSystem();

}  // namespace kestra
