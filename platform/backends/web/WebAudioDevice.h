// The mixer's sound through the page's Web Audio context. Browsers start a context only after
// the player has touched, clicked or pressed a key on the page: the page (index.html) resumes it
// then, and until that the sound handed over waits, up to the mixer's own limit.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace kestra {

// nullptr with a message when the page has no Web Audio.
std::unique_ptr<AudioDevice> OpenWebAudioDevice(std::string* error);

}  // namespace kestra
