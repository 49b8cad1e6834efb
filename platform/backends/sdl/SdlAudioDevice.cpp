/*
 * Opens the default output through SDL and feeds it by queue: the caller pushes interleaved stereo
 * floats and can ask how much is still unplayed. If no device opens, a second try uses SDL's dummy
 * driver, so null comes back only when both fail.
 */
#include "platform/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace kestra {

namespace {
class SdlAudioDevice final : public AudioDevice {
  public:
    SdlAudioDevice(SDL_AudioDeviceID id, std::string name) : id_(id), name_(std::move(name)) {
        // SDL opens devices paused; without this the queue would never drain.
        SDL_PauseAudioDevice(id_, 0);
    }
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    const std::string& name() const override { return name_; }
    double queuedSeconds() const override {
        // A stereo float frame is 8 bytes, so 8 * kMixRate queued bytes give 1.0.
        return SDL_GetQueuedAudioSize(id_) / (2.0 * sizeof(float) * kMixRate);
    }
    void Queue(const float* stereo, size_t frames) override {
        SDL_QueueAudio(id_, stereo, static_cast<Uint32>(frames * 2 * sizeof(float)));
    }

  private:
    SDL_AudioDeviceID id_;
    std::string name_;
};

SDL_AudioDeviceID Open() {
    // The zeroed callback stays null, as SDL_QueueAudio requires.
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec have{};
    // The last 0 allows no format changes: SDL converts for the hardware, so kMixRate holds.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!id) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return id;
}
}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(std::string* error) {
    SDL_AudioDeviceID id = Open();
    if (!id) {
        // No sound card: SDL's dummy driver keeps time like a real device.
        Log::Info(std::string("audio: no sound device (") + SDL_GetError() + "); sound is silent");
        // SDL picks its driver when the subsystem starts, so the hint must precede Open.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        id = Open();
    }
    if (!id) {
        if (error) *error = std::string("no sound device, not even the dummy one (") + SDL_GetError() + ")";
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::make_unique<SdlAudioDevice>(id, driver ? driver : "system");
}

}  // namespace kestra
