/*
 * Holds the process-wide function that opens a sound device; it is null until one is set.
 */
#include "platform/audio/AudioDevice.h"

namespace kestra {

namespace {
AudioDeviceOpener systemOpener = nullptr;
}

AudioDevice::~AudioDevice() = default;

AudioDeviceOpener SystemAudioDeviceOpener() {
    return systemOpener;
}

void SetSystemAudioDeviceOpener(AudioDeviceOpener opener) {
    systemOpener = opener;
}

}  // namespace kestra
