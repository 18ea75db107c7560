/*
 * Derives key and IV once in the constructor; Decrypt then undoes the layers in order, Base64, AES
 * and UTF-16, and stops at the first that fails.
 */
#include "engine/crypto/LegacyCipher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Utf16.h"

namespace tavrill {

LegacyCipher::LegacyCipher(std::string_view passPhrase, ByteView salt, int iterations) {
    // One derivation of 32 + 16 = 48 bytes serves both. Another iteration count or split gives a
    // different key or IV, and texts already saved would no longer decrypt.
    const Bytes derived = Pbkdf2HmacSha1(passPhrase, salt, iterations, _key.size() + _iv.size());
    std::copy_n(derived.begin(), _key.size(), _key.begin());
    std::copy_n(derived.begin() + static_cast<std::ptrdiff_t>(_key.size()), _iv.size(), _iv.begin());
}

std::optional<std::string> LegacyCipher::Decrypt(std::string_view base64) const {
    std::optional<Bytes> cipherText = Base64Decode(base64);
    if (!cipherText) {
        Log::Warning("legacy text is not Base64");
        return std::nullopt;
    }
    std::optional<Bytes> plain = Aes256CbcDecrypt(*cipherText, _key, _iv);
    if (!plain) {
        Log::Warning("legacy text does not decrypt (", cipherText->size(), " bytes)");
        return std::nullopt;
    }
    std::optional<std::string> text = Utf16LeToUtf8(*plain);
    if (!text) Log::Warning("legacy text is not UTF-16 once decrypted");
    return text;
}

}  // namespace tavrill
