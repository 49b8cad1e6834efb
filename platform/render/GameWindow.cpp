/*
 * Reads and sets the SDL_VIDEODRIVER environment variable, which holds the offscreen choice for
 * the whole process instead of any window object.
 */
#include "platform/render/GameWindow.h"

#include <cstdlib>
#include <cstring>

namespace kestra {

GameWindow::~GameWindow() = default;

bool GameWindow::RendersOffscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

void GameWindow::RenderOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

}  // namespace kestra
