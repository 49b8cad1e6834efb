#include "platform/render/WindowSystem.h"

#include "platform/audio/AudioDevice.h"

namespace kestra {

namespace {
WindowSystem* installed = nullptr;

std::unique_ptr<AudioDevice> OpenInstalledAudioDevice(std::string* error) {
    return installed->OpenAudioDevice(error);
}
}  // namespace

WindowSystem::~WindowSystem() = default;

WindowSystem* WindowSystem::Installed() {
    return installed;
}

void WindowSystem::Install(WindowSystem* system) {
    installed = system;
    // The mixer opens its device through the back end installed here.
    SetSystemAudioDeviceOpener(system ? &OpenInstalledAudioDevice : nullptr);
}

}  // namespace kestra
