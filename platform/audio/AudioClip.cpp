#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <map>

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace kestra {

namespace {
// Clips by file, shared by every source that plays them.
std::map<std::string, std::weak_ptr<const ClipSamples>>& Cache() {
    static std::map<std::string, std::weak_ptr<const ClipSamples>> cache;
    return cache;
}

std::string ResolveClip(const std::string& name, std::string* error) {
    Engine* engine = Engine::Current();
    if (!engine) {
        *error = "no engine to find audio clip '" + name + "' in";
        return {};
    }
    return engine->content().ResolveAsset("audio", name, ".wav", "audio clip", error).value_or("");
}

std::shared_ptr<const ClipSamples> Shared(const std::string& file, std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(file); it != cache.end())
        if (auto s = it->second.lock()) return s;
    auto s = ReadWav(file, error);
    if (s) cache[file] = s;
    return s;
}
}  // namespace

std::shared_ptr<const ClipSamples> ReadWav(const std::string& file, std::string* error) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.c_str(), &format, &buffer, &length)) {
        if (error) *error = file + ": not a readable WAV file (" + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS, 2, kMixRate) < 0) {
        SDL_FreeWAV(buffer);
        if (error) *error = file + ": unsupported WAV format (" + SDL_GetError() + ")";
        return nullptr;
    }
    std::vector<Uint8> work(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    SDL_memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        if (error) *error = file + ": cannot convert the samples (" + SDL_GetError() + ")";
        return nullptr;
    }
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    auto out = std::make_shared<ClipSamples>();
    out->data.resize(bytes / sizeof(float));
    SDL_memcpy(out->data.data(), work.data(), out->data.size() * sizeof(float));
    return out;
}

AudioClip AudioClip::Load(const std::string& name) {
    std::string error;
    std::string file = ResolveClip(name, &error);
    AudioClip clip{name, file.empty() ? nullptr : Shared(file, &error)};
    if (!clip) Log::Error(error);
    return clip;
}

void Codec<AudioClip>::Decode(const Value& v, AudioClip& out, DecodeContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return;
    }
    if (!v.IsString()) return codec::TypeError(v, "an audio clip name under content/audio", ctx);
    std::string error;
    std::string file = ResolveClip(v.AsString(), &error);
    auto samples = file.empty() ? nullptr : Shared(file, &error);
    if (!samples) return ctx.Error(error);
    out = {v.AsString(), samples};
}

}  // namespace kestra
