// Plays audio clips at its object. Play starts `clip` (looping when `loop`); PlayOneShot
// layers a clip over whatever plays; Stop ends both. playOnAwake plays `clip` whenever the
// source becomes enabled; disabling the source (or its object) stops it. priority 0 is the most
// important and 256 the least: when every voice is busy, the least important sound gives way.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace kestra {

class AudioSource : public Component {
  public:
    AudioClip clip;
    float volume = 1;
    int priority = 128;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(const AudioClip& c, float volumeScale = 1);
    // Whether `clip` is playing (not one-shots), paused sounds included.
    bool isPlaying() const;
    void SetVolume(float v) { volume = Clamp01(v); }

    void OnEnable() override;
    void OnDisable() override;
};

// The global pause and master volume of all audio.
struct AudioListener {
    static bool pause();
    static void SetPause(bool paused);
    static float volume();
    static void SetVolume(float v);
};

}  // namespace kestra
