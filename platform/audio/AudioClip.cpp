/*
 * Turns clip names into mixer samples. A name is resolved to a file under the audio content, the
 * file is looked up in a cache shared by the process, and only a miss reads and converts it. Load
 * and Decode take the same path and differ in reporting: Load logs the error, Decode hands it to
 * the decode context.
 */
#include "platform/audio/AudioClip.h"

#include <map>

#include "platform/audio/WavReader.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

namespace kestra {

namespace {
// Clips by file, shared by every source that plays them.
std::map<std::string, std::weak_ptr<const ClipSamples>>& Cache() {
    // Weak entries let the samples go with the last clip or voice that holds them; an expired
    // entry is replaced at the next read.
    static std::map<std::string, std::weak_ptr<const ClipSamples>> cache;
    return cache;
}

// An empty result means failure, with the reason in `error`; callers test for it before they touch
// the cache.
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
    // A failed read is not remembered, so the next request tries the file again.
    if (s) cache[file] = s;
    return s;
}
}  // namespace

std::shared_ptr<const ClipSamples> ReadWav(const std::string& file, std::string* error) {
    // Sounds are short effects and music loops; a larger file is not one of ours.
    constexpr size_t kMaxBytes = size_t{256} << 20;
    std::string why;
    std::optional<std::string> bytes = Files::ReadTextLimited(file, kMaxBytes, &why);
    if (!bytes) {
        if (error) *error = file + ": not a readable WAV file (" + why + ")";
        return nullptr;
    }
    std::optional<WavSound> sound = DecodeWav(*bytes, &why);
    if (!sound) {
        if (error) *error = file + ": " + why;
        return nullptr;
    }
    auto out = std::make_shared<ClipSamples>();
    // Converted once here, so that mixing needs no resampling or channel handling per voice.
    out->data = ToStereoAt(*sound, kMixRate);
    return out;
}

AudioClip AudioClip::Load(const std::string& name) {
    std::string error;
    std::string file = ResolveClip(name, &error);
    AudioClip clip{name, file.empty() ? nullptr : Shared(file, &error)};
    if (!clip) Log::Error(error);
    return clip;
}

// Null clears the clip, while a wrong type or a failed load reports an error and leaves `out` as
// it was.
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
