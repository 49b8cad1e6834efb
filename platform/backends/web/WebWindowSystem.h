// The browser back end: the page's canvas as the window, the GL renderer on its WebGL2 context
// and Web Audio as the sound device. The browser build links it in and installs it at start.
#pragma once

#include "platform/render/WindowSystem.h"

namespace kestra {

WindowSystem& WebWindowSystem();

// Whether the renderer draws the frames stepped from now on. Several game frames stepped in one
// animation frame (a fast run of the bot) draw only the last.
void SetWebFrameDrawn(bool drawn);

}  // namespace kestra
