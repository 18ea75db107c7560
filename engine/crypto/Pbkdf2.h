#pragma once
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace tavrill {

// PBKDF2 with HMAC-SHA1: `length` bytes derived from the pass phrase's bytes.
Bytes Pbkdf2HmacSha1(std::string_view passPhrase, ByteView salt, int iterations, std::size_t length);

}  // namespace tavrill
