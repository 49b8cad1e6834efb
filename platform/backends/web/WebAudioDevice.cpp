#include "platform/backends/web/WebAudioDevice.h"

#include <emscripten/emscripten.h>

#include "platform/audio/AudioClip.h"

namespace kestra {

namespace {

// The context lives on the page as Module.kestraAudio; `next` is the context time at which the
// sound queued so far ends.
// clang-format off: JavaScript
EM_JS(int, WebAudioOpen, (int rate), {
    var Context = (typeof window != "undefined") && (window.AudioContext || window.webkitAudioContext);
    if (!Context) return 0;
    try {
        Module.kestraAudio = new Context({sampleRate : rate});
    } catch (e) {
        Module.kestraAudio = new Context();
    }
    Module.kestraAudioNext = 0;
    return 1;
});
// clang-format on

// clang-format off: JavaScript
EM_JS(double, WebAudioQueued, (), {
    var ctx = Module.kestraAudio;
    return Math.max(0, Module.kestraAudioNext - ctx.currentTime);
});
// clang-format on

// clang-format off: JavaScript
EM_JS(void, WebAudioQueue, (const float* stereo, int frames, int rate), {
    var ctx = Module.kestraAudio;
    var buffer = ctx.createBuffer(2, frames, rate);
    var left = buffer.getChannelData(0), right = buffer.getChannelData(1);
    var base = stereo >> 2;
    for (var i = 0; i < frames; ++i) {
        left[i] = HEAPF32[base + 2 * i];
        right[i] = HEAPF32[base + 2 * i + 1];
    }
    var source = ctx.createBufferSource();
    source.buffer = buffer;
    source.connect(ctx.destination);
    // A gap (the tab was in the background) starts the sound again a little ahead of now.
    var at = Math.max(Module.kestraAudioNext, ctx.currentTime + 0.02);
    source.start(at);
    Module.kestraAudioNext = at + frames / rate;
});
// clang-format on

class WebAudioDevice final : public AudioDevice {
  public:
    const std::string& name() const override { return name_; }
    double queuedSeconds() const override { return WebAudioQueued(); }
    void Queue(const float* stereo, size_t frames) override {
        if (frames) WebAudioQueue(stereo, static_cast<int>(frames), kMixRate);
    }

  private:
    std::string name_ = "webaudio";
};

}  // namespace

std::unique_ptr<AudioDevice> OpenWebAudioDevice(std::string* error) {
    if (!WebAudioOpen(kMixRate)) {
        if (error) *error = "the page has no Web Audio";
        return nullptr;
    }
    return std::make_unique<WebAudioDevice>();
}

}  // namespace kestra
