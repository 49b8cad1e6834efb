// Reading a decimal number from text, the same on every standard library: from_chars for
// floating point is missing from some (libc++ 14, the browser build's), so code reads floating
// point numbers through here rather than with std::from_chars.
#pragma once

#include <string_view>

namespace kestra {

// A plain decimal number as std::from_chars reads one: an optional '-', digits, a fraction and
// an exponent; no '+', no spaces, no hexadecimal, nothing after it. False for anything else
// and for numbers too large for a double.
bool ParseDouble(std::string_view text, double& out);

}  // namespace kestra
