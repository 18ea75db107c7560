#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Bytes.h"

namespace tavrill {

// Reads texts saved by earlier versions of the game: Base64 of AES-256-CBC
// (PKCS#7) over UTF-16LE text, with the key and IV taken from PBKDF2-HMAC-SHA1
// of the pass phrase and salt: the first 32 derived bytes are the key, the
// next 16 the IV. The pass phrase and salt come from the build settings.
class LegacyCipher {
public:
    static constexpr int kDefaultIterations = 1000;

    LegacyCipher(std::string_view passPhrase, ByteView salt, int iterations = kDefaultIterations);

    // nullopt (and one log line naming the failed step) for text that is not
    // Base64, does not decrypt with this key, or is not UTF-16.
    [[nodiscard]] std::optional<std::string> Decrypt(std::string_view base64) const;

    ByteView Key() const { return _key; }
    ByteView Iv() const { return _iv; }

private:
    std::array<std::uint8_t, kAes256KeySize> _key{};
    std::array<std::uint8_t, kAesBlockSize> _iv{};
};

}  // namespace tavrill
