// Where the mix is heard: a sound device of the window system. The mixer hands it interleaved
// stereo float frames at kMixRate from the main thread.
#pragma once

#include <cstddef>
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

}  // namespace kestra
