// The mixer: every sound playing, mixed to 48 kHz stereo once per frame at the end of the frame.
// With an audio device (a windowed run) the mix is queued to it from the main thread; headless,
// or when no device opens, a silent device takes the mix and nothing is heard, but sounds
// start, advance and end the same way, so tests can read what played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace kestra {

class AudioDevice;
class AudioSource;

enum class AudioDeviceKind { Silent, System };

struct PlayRecord {
    std::string clip;
    std::string object;  // the source's object path
    bool oneShot = false;
    double time = 0;  // real seconds since start
};

class AudioSystem : public EngineService {
  public:
    // Silent headless; the system device otherwise (falling back to silent), which the
    // installed window system provides (SystemAudioDeviceOpener). Opening a system
    // device can take a tenth of a second (sound servers are tried in turn), so within an engine
    // it opens at the end of the frame after the first, once a first picture is on the screen;
    // until then sound keeps time as on the silent device.
    AudioSystem();
    explicit AudioSystem(AudioDeviceKind kind);
    ~AudioSystem() override;

    static constexpr int kMaxVoices = 32;

    bool paused() const { return paused_; }
    void SetPaused(bool p) { paused_ = p; }
    float masterVolume = 1;
    // Whether a real device is open (false headless or when none could be opened).
    bool deviceOpen() const { return device_ != nullptr; }
    const std::string& deviceName() const { return deviceName_; }

    // Voices (used by AudioSource).
    void Start(AudioSource* source, std::shared_ptr<const ClipSamples> samples, const std::string& name,
               float scale, bool oneShot);
    void StopSource(const AudioSource* source, bool oneShotsToo);
    void PauseSource(const AudioSource* source, bool paused);
    bool IsPlaying(const AudioSource* source) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // Everything started so far (oldest first; the last 1000).
    const std::vector<PlayRecord>& played() const { return played_; }
    int PlayCount(const std::string& clip) const;
    // Loudest sample mixed so far (0 when only silence was mixed).
    float peak() const { return peak_; }

    // Mixes `frames` stereo frames into `out` (2 floats each) and advances every voice.
    void Mix(float* out, size_t frames);
    // The end-of-frame step: mixes the frame's worth of sound and hands it to the device.
    void Advance(double realSeconds);

  private:
    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<const ClipSamples> samples;
        size_t position = 0;
        float scale = 1;
        bool oneShot = false;
        bool loop = false;
        bool paused = false;
        int priority = 128;
    };
    void OpenDevice();

    Engine* engine_ = nullptr;
    int hook_ = 0;
    std::unique_ptr<AudioDevice> device_;
    std::string deviceName_ = "silent";
    bool paused_ = false;
    bool openPending_ = false;
    long long openAtFrame_ = 0;
    double owed_ = 0;  // frames not yet mixed on the silent device
    std::vector<Voice> voices_;
    std::vector<PlayRecord> played_;
    std::vector<float> buffer_;
    float peak_ = 0;
};

}  // namespace kestra
