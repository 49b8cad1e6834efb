#include "platform/audio/AudioDevice.h"

namespace kestra {

AudioDevice::~AudioDevice() = default;

}  // namespace kestra
