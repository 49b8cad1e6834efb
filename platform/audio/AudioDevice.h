// Where the mix is heard: a sound device of the window system. The mixer hands it interleaved
// stereo float frames at kMixRate from the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace kestra {

class AudioDevice {
  public:
    virtual ~AudioDevice();
    // The driver's name ("pulseaudio", "dummy", ...).
    virtual const std::string& name() const = 0;
    // Seconds of sound handed over and not played yet.
    virtual double queuedSeconds() const = 0;
    virtual void Queue(const float* stereo, size_t frames) = 0;
};

// Opens the system's sound device: nullptr with a message in `error` when none opens.
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(std::string* error);
// The opener of this process's back end: none until the window system is installed, which sets
// it (WindowSystem::Install), so that the mixer needs to know nothing of windows.
AudioDeviceOpener SystemAudioDeviceOpener();
void SetSystemAudioDeviceOpener(AudioDeviceOpener opener);

}  // namespace kestra
