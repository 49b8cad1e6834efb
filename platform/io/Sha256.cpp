#include "platform/io/Sha256.h"

#include <sha2.h>

#include <cstdint>

namespace kestra {

// libmd's digest: a small library with nothing to initialise, which matters because the save
// is checked on every start.
std::string Sha256Hex(std::string_view text) {
    char hex[SHA256_DIGEST_STRING_LENGTH];
    SHA256Data(reinterpret_cast<const uint8_t*>(text.data()), text.size(), hex);
    return std::string(hex, SHA256_DIGEST_LENGTH * 2);
}

}  // namespace kestra
