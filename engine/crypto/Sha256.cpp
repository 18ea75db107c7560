/*
 * Hashes a buffer in one call with OpenSSL and can write the digest as 64 lower-case hex digits.
 */
#include "engine/crypto/Sha256.h"

#include <openssl/evp.h>

namespace tavrill {

Sha256Digest Sha256(ByteView bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

std::string Sha256Hex(ByteView bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const Sha256Digest digest = Sha256(bytes);
    std::string hex(digest.size() * 2, '0');
    for (std::size_t i = 0; i < digest.size(); ++i) {
        // High half first, so the byte 0x3f becomes "3f" at positions 2i and 2i + 1.
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0xf];
    }
    return hex;
}

}  // namespace tavrill
