#include "platform/render/WindowSystem.h"

namespace kestra {

namespace {
WindowSystem* installed = nullptr;
}

WindowSystem::~WindowSystem() = default;

WindowSystem* WindowSystem::Installed() {
    return installed;
}

void WindowSystem::Install(WindowSystem* system) {
    installed = system;
}

}  // namespace kestra
