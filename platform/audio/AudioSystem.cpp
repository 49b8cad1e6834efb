/*
 * Mixes the playing voices into one stereo block per engine frame. Start adds a voice, and the
 * AudioMixing hook calls Advance, which works out how many frames are due, has Mix add up the
 * voices and move their positions, and queues the result if a device is open. Without a device,
 * elapsed time sets the frame count, so voices still progress and end. Voices refer to their
 * sources weakly but share ownership of the samples.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

namespace kestra {

namespace {
constexpr double kQueueAhead = 0.08;  // seconds of sound kept queued on a device
}

// Without a running engine this picks the silent device too.
AudioSystem::AudioSystem()
    : AudioSystem(Engine::Current() && !Engine::Current()->options().headless ? AudioDeviceKind::System
                                                                              : AudioDeviceKind::Silent) {}

AudioSystem::AudioSystem(AudioDeviceKind kind) {
    engine_ = Engine::Current();
    if (kind == AudioDeviceKind::System && !engine_) OpenDevice();
    if (kind == AudioDeviceKind::System && engine_) {
        openPending_ = true;
        // A mixer made during frame 5 opens its device in the mixing step of frame 6 or later;
        // with no engine there is no hook, so the device opens at once.
        openAtFrame_ = static_cast<long long>(engine_->time().frameCount) + 1;
    }
    if (engine_)
        hook_ = engine_->AddHook(FrameStep::AudioMixing, [this] {
            if (openPending_ && static_cast<long long>(engine_->time().frameCount) >= openAtFrame_) {
                openPending_ = false;
                OpenDevice();
            }
            Advance(engine_->time().unscaledDeltaTime);
        });
}

AudioSystem::~AudioSystem() {
    // The hook captures this object, so it must not outlive it.
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

// Any failure leaves device_ null, which keeps Advance on the silent path.
void AudioSystem::OpenDevice() {
    AudioDeviceOpener open = SystemAudioDeviceOpener();
    if (!open) {
        Log::Info("audio: no sound device (no window system is loaded); sound is silent");
        return;
    }
    std::string error;
    device_ = open(&error);
    if (!device_) {
        Log::Info("audio: " + error + "; sound is silent");
        return;
    }
    deviceName_ = device_->name();
}

void AudioSystem::Start(AudioSource* source, std::shared_ptr<const ClipSamples> samples,
                        const std::string& name, float scale, bool oneShot) {
    if (!samples) return;
    Voice v;
    v.source = source;
    v.samples = std::move(samples);
    v.scale = scale;
    v.oneShot = oneShot;
    // Loop and priority are copied at the start, so later changes to the source do not reach this
    // voice; volume and mute are read at each mix.
    v.loop = !oneShot && source->loop;
    v.priority = source->priority;
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
        // The least important voice gives way, unless the new one matters even less.
        auto worst = std::max_element(voices_.begin(), voices_.end(),
                                      [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
        // A higher number matters less. If the worst voice has 128, a new one with 200 is dropped,
        // while one with 128 replaces the oldest voice at 128.
        if (worst->priority < v.priority) return;
        voices_.erase(worst);
    }
    voices_.push_back(std::move(v));
    played_.push_back({name, source->gameObject() ? source->gameObject()->Path() : std::string(), oneShot,
                       engine_ ? engine_->time().unscaledTime : 0.0});
    // Trimmed in bulk: the 1001st record drops the oldest 500 and leaves 501, so PlayCount counts
    // only the records still kept.
    if (played_.size() > 1000) played_.erase(played_.begin(), played_.begin() + 500);
}

void AudioSystem::StopSource(const AudioSource* source, bool oneShotsToo) {
    std::erase_if(voices_,
                  [&](const Voice& v) { return v.source.Get() == source && (oneShotsToo || !v.oneShot); });
}

// Affects one-shots as well as the main clip; a paused voice stays in the list and keeps its
// position and its slot.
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

namespace {
constexpr size_t kBlock = 8;
// Four samples at a time; the compiler's generic vectors, so the same code on every processor.
using Lanes = float __attribute__((vector_size(16)));
// Copies through memcpy because the sample pointers need not be aligned for a vector.
Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}
}  // namespace

void AudioSystem::Mix(float* out, size_t frames) {
    std::fill(out, out + frames * 2, 0.0f);
    // A voice whose source is gone ends with it.
    std::erase_if(voices_, [](const Voice& v) { return !v.source.Get(); });
    bool sound = false;
    // A global pause leaves the block silent and every position unchanged, so sounds resume where
    // they stopped.
    if (!paused_) {
        for (Voice& v : voices_) {
            if (v.paused) continue;
            AudioSource* s = v.source.Get();
            // Muting only zeroes the gain; the voice still advances and ends on time.
            float gain = s->mute ? 0.0f : s->volume * v.scale * masterVolume;
            const std::vector<float>& d = v.samples->data;
            size_t total = v.samples->frames();
            // In runs up to the clip's end, so that the inner loop has no branch.
            for (size_t i = 0; i < frames && total > 0;) {
                if (v.position >= total) {
                    if (!v.loop) break;
                    v.position = 0;
                }
                // A looping clip of 100 frames at position 90, asked for 30, gives a run of 10,
                // wraps to 0, then gives a run of 20.
                size_t run = std::min(frames - i, total - v.position);
                const float* from = d.data() + 2 * v.position;
                float* to = out + 2 * i;
                size_t count = 2 * run, k = 0;
                // Four floats are two stereo frames; the loop after this one adds the one frame
                // that an odd run leaves over.
                for (; k + 4 <= count; k += 4) Store(to + k, Load(to + k) + Load(from + k) * gain);
                for (; k < count; ++k) to[k] += from[k] * gain;
                i += run;
                v.position += run;
                sound = true;
            }
        }
        std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->frames(); });
    }
    // Silence stays silence: nothing to clip, and the peak cannot rise.
    if (!sound) return;
    // Eight separate maxima keep the inner loop's lanes independent; they are folded into peak_ at
    // the end.
    float peaks[kBlock] = {};
    size_t count = frames * 2, i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (size_t b = 0; b < kBlock; ++b) {
            // Limited only after all voices are summed, so loud sounds together are cut at full
            // scale and the peak never exceeds 1.
            float sample = std::min(std::max(out[i + b], -1.0f), 1.0f);
            out[i + b] = sample;
            peaks[b] = std::max(peaks[b], std::fabs(sample));
        }
    for (; i < count; ++i) {
        out[i] = std::min(std::max(out[i], -1.0f), 1.0f);
        peak_ = std::max(peak_, std::fabs(out[i]));
    }
    for (float p : peaks) peak_ = std::max(peak_, p);
}

void AudioSystem::Advance(double seconds) {
    size_t frames = 0;
    if (device_) {
        double queued = device_->queuedSeconds();
        // Tops the queue up to the target: with 0.05 s still queued, about 0.03 s or 1440 frames
        // are mixed.
        if (queued < kQueueAhead) frames = static_cast<size_t>((kQueueAhead - queued) * kMixRate);
    } else {
        // The fraction carries over so that silent time does not drift: a step of 1/144 s owes
        // 333.33 frames, of which 333 are mixed now. Negative time counts as zero.
        owed_ += std::max(0.0, seconds) * kMixRate;
        frames = static_cast<size_t>(owed_);
        owed_ -= static_cast<double>(frames);
    }
    if (frames == 0) return;
    // Without a device and without voices a block is silence that nobody hears.
    if (!device_ && voices_.empty()) return;
    buffer_.resize(frames * 2);
    Mix(buffer_.data(), frames);
    if (device_) device_->Queue(buffer_.data(), frames);
}

}  // namespace kestra
