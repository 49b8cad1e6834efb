// SHA-256 of the UTF-8 bytes of a text, as 64 lowercase hexadecimal digits.
#pragma once

#include <string>
#include <string_view>

namespace kestra {

std::string Sha256Hex(std::string_view text);

}  // namespace kestra
