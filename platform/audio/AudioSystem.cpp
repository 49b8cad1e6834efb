#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/time/TimeState.h"

namespace kestra {

namespace {
constexpr double kQueueAhead = 0.08;  // seconds of sound kept queued on a device
}

AudioSystem::AudioSystem()
    : AudioSystem(Engine::Current() && !Engine::Current()->options().headless ? AudioDeviceKind::System
                                                                              : AudioDeviceKind::Silent) {}

AudioSystem::AudioSystem(AudioDeviceKind kind) {
    engine_ = Engine::Current();
    if (kind == AudioDeviceKind::System) OpenDevice();
    if (engine_)
        hook_ =
            engine_->AddHook(FrameStep::AudioMixing, [this] { Advance(engine_->time().unscaledDeltaTime); });
}

AudioSystem::~AudioSystem() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioSystem::OpenDevice() {
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    auto open = [&] {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        SDL_AudioSpec have{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device_) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    if (!open()) {
        // No sound card: SDL's dummy driver keeps time like a real device.
        Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); sound is silent");
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (!open()) return;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    deviceName_ = driver ? driver : "system";
    SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::Start(AudioSource* source, std::shared_ptr<const ClipSamples> samples,
                        const std::string& name, float scale, bool oneShot) {
    if (!samples) return;
    Voice v;
    v.source = source;
    v.samples = std::move(samples);
    v.scale = scale;
    v.oneShot = oneShot;
    v.loop = !oneShot && source->loop;
    v.priority = source->priority;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // The least important voice gives way, unless the new one matters even less.
        auto worst = std::max_element(voices_.begin(), voices_.end(),
                                      [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
        if (worst->priority < v.priority) return;
        voices_.erase(worst);
    }
    voices_.push_back(std::move(v));
    played_.push_back({name, source->gameObject() ? source->gameObject()->Path() : std::string(), oneShot,
                       engine_ ? engine_->time().unscaledTime : 0.0});
    if (played_.size() > 1000) played_.erase(played_.begin(), played_.begin() + 500);
}

void AudioSystem::StopSource(const AudioSource* source, bool oneShotsToo) {
    std::erase_if(voices_,
                  [&](const Voice& v) { return v.source.Get() == source && (oneShotsToo || !v.oneShot); });
}

void AudioSystem::PauseSource(const AudioSource* source, bool paused) {
    for (Voice& v : voices_)
        if (v.source.Get() == source) v.paused = paused;
}

bool AudioSystem::IsPlaying(const AudioSource* source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.source.Get() == source && !v.oneShot; });
}

int AudioSystem::PlayCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(played_.begin(), played_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

void AudioSystem::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    // A voice whose source is gone ends with it.
    std::erase_if(voices_, [](const Voice& v) { return !v.source.Get(); });
    if (!paused_) {
        for (Voice& v : voices_) {
            if (v.paused) continue;
            AudioSource* s = v.source.Get();
            float gain = s->mute ? 0.0f : s->volume * v.scale * masterVolume;
            const std::vector<float>& d = v.samples->data;
            size_t total = v.samples->frames();
            for (size_t i = 0; i < frames && total > 0; ++i) {
                if (v.position >= total) {
                    if (!v.loop) break;
                    v.position = 0;
                }
                out[2 * i] += d[2 * v.position] * gain;
                out[2 * i + 1] += d[2 * v.position + 1] * gain;
                ++v.position;
            }
        }
        std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->frames(); });
    }
    for (size_t i = 0; i < frames * 2; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        peak_ = std::max(peak_, std::fabs(out[i]));
    }
}

void AudioSystem::Advance(double seconds) {
    size_t frames = 0;
    if (device_) {
        double queued = SDL_GetQueuedAudioSize(device_) / (2.0 * sizeof(float) * kMixRate);
        if (queued < kQueueAhead) frames = static_cast<size_t>((kQueueAhead - queued) * kMixRate);
    } else {
        owed_ += std::max(0.0, seconds) * kMixRate;
        frames = static_cast<size_t>(owed_);
        owed_ -= static_cast<double>(frames);
    }
    if (frames == 0) return;
    buffer_.resize(frames * 2);
    Mix(buffer_.data(), frames);
    if (device_) SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace kestra
