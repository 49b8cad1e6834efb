// A picture for images: a PNG file under content/sprites, named by its path there ("coin",
// "coin.png" or "icons/lock.png"). Pixels are read by the renderer when first drawn.
#pragma once

#include <string>

#include "platform/core/Codec.h"

namespace kestra {

struct Sprite {
    std::string name;  // as configured, e.g. "coin"
    std::string file;  // absolute path of the PNG; empty for none
    explicit operator bool() const { return !file.empty(); }
    bool operator==(const Sprite& o) const { return file == o.file; }
    // The sprite of that name in the running engine's content folder; none (with an error
    // logged) when no such file exists.
    static Sprite Load(const std::string& name);
};

// Resolves a sprite name to its file; empty with a message when it does not exist.
std::string ResolveSpriteFile(const std::string& name, std::string* error);

template <>
struct Codec<Sprite> {
    // A name under content/sprites, or null for none.
    static void Decode(const Value& v, Sprite& out, DecodeContext& ctx);
    static std::string Describe() { return "sprite"; }
};

}  // namespace kestra
