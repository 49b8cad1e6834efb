// Reads a scenario script: one command per line, `#` starts a comment outside double quotes,
// arguments are separated by spaces or tabs, and an argument in double quotes may hold spaces
// (`\"` and `\\` inside quotes stand for a quote and a backslash). The whole file is checked
// before anything runs; every problem is reported as "FILE:LINE: message".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/script/ScriptCommand.h"

namespace kestra {

// Splits one line into its arguments (the command first). Comments and surrounding blanks are
// dropped; an empty or comment-only line gives no arguments. False with a message on an
// unterminated quote or a quote that does not stand alone as an argument. `commentAt`, when
// given, receives where the comment starts (the line's length when there is none).
bool SplitScriptLine(std::string_view line, std::vector<std::string>& out, std::string& error,
                     size_t* commentAt = nullptr);

struct ScriptParseResult {
    Script script;
    std::vector<std::string> errors;  // "FILE:LINE: message", in line order
    bool ok() const { return errors.empty(); }
};

// Parses a script's text; `file` names it in messages.
ScriptParseResult ParseScript(std::string_view text, const std::string& file);
// Reads and parses a file; an unreadable file is one error.
ScriptParseResult LoadScript(const std::string& path);

}  // namespace kestra
