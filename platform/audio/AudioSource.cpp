/*
 * Passes each source's and the listener's requests to the running engine's AudioSystem, which owns
 * the playing voices. Without an engine, commands do nothing and queries return defaults: not
 * playing, not paused, volume 1.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace kestra {

namespace {
AudioSystem* Mixer() {
    Engine* e = Engine::Current();
    return e ? &e->Service<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::Play() {
    AudioSystem* m = Mixer();
    if (!m) return;
    // Ends this source's earlier run of the clip but leaves its one-shots sounding, so Play
    // restarts and does not layer.
    m->StopSource(this, false);
    if (clip) m->Start(this, clip.samples, clip.name, 1, false);
}

void AudioSource::Stop() {
    if (AudioSystem* m = Mixer()) m->StopSource(this, true);
}

void AudioSource::Pause() {
    if (AudioSystem* m = Mixer()) m->PauseSource(this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* m = Mixer()) m->PauseSource(this, false);
}

void AudioSource::PlayOneShot(const AudioClip& c, float volumeScale) {
    AudioSystem* m = Mixer();
    // A disabled source starts no one-shot, since its OnDisable, which would stop the sound, has
    // already run.
    if (!m || !c || !isActiveAndEnabled()) return;
    m->Start(this, c.samples, c.name, volumeScale, true);
}

bool AudioSource::isPlaying() const {
    AudioSystem* m = Mixer();
    return m && m->IsPlaying(this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Stop also ends one-shots, so nothing of this source sounds on after it is disabled.
void AudioSource::OnDisable() {
    Stop();
}

bool AudioListener::pause() {
    AudioSystem* m = Mixer();
    return m && m->paused();
}
void AudioListener::SetPause(bool paused) {
    if (AudioSystem* m = Mixer()) m->SetPaused(paused);
}
float AudioListener::volume() {
    AudioSystem* m = Mixer();
    return m ? m->masterVolume : 1.0f;
}
void AudioListener::SetVolume(float v) {
    if (AudioSystem* m = Mixer()) m->masterVolume = Clamp01(v);
}

}  // namespace kestra
