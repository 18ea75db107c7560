/*
 * Derives key bytes from a pass phrase through OpenSSL.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <cassert>

namespace tavrill {

Bytes Pbkdf2HmacSha1(std::string_view passPhrase, ByteView salt, int iterations, std::size_t length) {
    assert(iterations >= 1 && "Pbkdf2HmacSha1: iterations must be at least 1");
    // Sized beforehand, as OpenSSL fills exactly this many bytes. A longer request keeps the same
    // leading bytes and adds more.
    Bytes key(length);
    PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data());
    return key;
}

}  // namespace tavrill
