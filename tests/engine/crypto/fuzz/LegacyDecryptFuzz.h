#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/crypto/LegacyCipher.h"

namespace tavrill::test {

// The fixed key the fuzz corpus was encrypted with.
const LegacyCipher& FuzzCipher();

// Feeds the bytes to the legacy decryption path as Base64 text, and (wrapped
// in Base64) as cipher text and as UTF-16 bytes; also checks that whatever
// Base64 decodes re-encodes to the same bytes.
int FuzzLegacyDecrypt(const std::uint8_t* data, std::size_t size);

}  // namespace tavrill::test
