#include "platform/core/ParseNumber.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace kestra {

bool ParseDouble(std::string_view text, double& out) {
    if (text.empty() || text.find_first_not_of("0123456789.-eE") != std::string_view::npos) return false;
    // strtod reads the C locale's decimal point, which the program never changes from '.'.
    const std::string s(text);
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

}  // namespace kestra
