// Every audio component type as content names it.
#include "platform/RegisterPlatformTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Registry.h"

namespace kestra {

// The strings are the names content uses, so they must stay the same when a C++ member is renamed.
// The listed methods can be called by name; PlayOneShot and isPlaying are not registered here.
void RegisterAudioTypes() {
    Registry& r = Registry::Get();
    r.Component<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("priority", &AudioSource::priority)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause)
        .Method("SetVolume", &AudioSource::SetVolume);
}

}  // namespace kestra
