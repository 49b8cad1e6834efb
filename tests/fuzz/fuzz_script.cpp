// The scenario-script parser: whatever a script holds, it is either accepted with every
// command's values in range or refused with FILE:LINE errors.
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/script/ScriptCommand.h"
#include "app/script/ScriptParser.h"

using namespace kestra;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScriptParseResult r = ParseScript(text, "fuzz.kes");
    for (const auto& e : r.errors)
        if (e.rfind("fuzz.kes:", 0) != 0) std::abort();
    if (!r.ok()) return 0;
    for (const auto& c : r.script.commands) {
        if (!std::isfinite(c.seconds) || c.seconds < 0 || c.seconds > kMaxScriptSeconds) std::abort();
        if (!std::isfinite(c.point.x) || !std::isfinite(c.point.y)) std::abort();
        if (c.line < 1) std::abort();
    }
    return 0;
}
