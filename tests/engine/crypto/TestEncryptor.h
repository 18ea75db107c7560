#pragma once
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"
#include "engine/crypto/LegacyCipher.h"

namespace tavrill::test {

// Test-only counterparts of the game's decryption, to build fixtures. The game
// never writes the legacy format, so these stay out of the library.
Bytes Aes256CbcEncrypt(ByteView plain, ByteView key, ByteView iv);
Bytes Utf8ToUtf16Le(std::u32string_view text);
std::string LegacyEncrypt(std::u32string_view text, const LegacyCipher& cipher);

}  // namespace tavrill::test
