/*
 * Turns a configured sprite name into a PNG path through the running engine's content library. An
 * empty path stands for no sprite, and both callers of ResolveSpriteFile take it as failure: Load
 * logs the message, while Decode hands it to the decode context.
 */
#include "platform/ui/Sprite.h"

#include "platform/content/ContentLibrary.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace kestra {

std::string ResolveSpriteFile(const std::string& name, std::string* error) {
    Engine* engine = Engine::Current();
    if (!engine) {
        if (error) *error = "no engine to find sprite '" + name + "' in";
        return {};
    }
    return engine->content().ResolveAsset("sprites", name, ".png", "sprite", error).value_or("");
}

Sprite Sprite::Load(const std::string& name) {
    std::string error;
    Sprite s{name, ResolveSpriteFile(name, &error)};
    if (s.file.empty()) Log::Error(error);
    return s;
}

void Codec<Sprite>::Decode(const Value& v, Sprite& out, DecodeContext& ctx) {
    if (v.IsNull()) {
        out = {};
        return;
    }
    if (!v.IsString()) return codec::TypeError(v, "a sprite name under content/sprites", ctx);
    std::string error;
    std::string file = ResolveSpriteFile(v.AsString(), &error);
    // Returning before out is assigned leaves the earlier sprite in place when the name does not
    // resolve.
    if (file.empty()) return ctx.Error(error);
    out = {v.AsString(), file};
}

}  // namespace kestra
