// SDL's sound device for the mixer (part of the windowed back end).
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace kestra {

// The system's default device, else SDL's dummy driver, which keeps time like a real device;
// nullptr with a message when neither opens.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error);

}  // namespace kestra
