/*
 * Turns test text into the legacy format in three steps: UTF-32 to UTF-16LE bytes, AES-256-CBC
 * under the given cipher's own key and IV, then Base64, so that the same cipher can decrypt it.
 */
#include "tests/engine/crypto/TestEncryptor.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/crypto/Base64.h"

namespace tavrill::test {

Bytes Aes256CbcEncrypt(ByteView plain, ByteView key, ByteView iv) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    EVP_EncryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data());
    // CBC padding adds between one byte and a whole block, so one spare block is enough.
    Bytes cipher(plain.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    EVP_EncryptUpdate(context.get(), cipher.data(), &written, plain.data(), static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(context.get(), cipher.data() + written, &finalWritten);
    cipher.resize(static_cast<std::size_t>(written + finalWritten));
    return cipher;
}

Bytes Utf8ToUtf16Le(std::u32string_view text) {
    Bytes bytes;
    auto put = [&](char32_t unit) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (char32_t code : text) {
        if (code < 0x10000) {
            put(code);
        } else {
            // U+1F3F9 leaves 0xF3F9 after the subtraction: its top bits give 0xD83C and its low
            // ten bits 0xDFF9.
            put(0xD800 + ((code - 0x10000) >> 10));
            put(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return bytes;
}

std::string LegacyEncrypt(std::u32string_view text, const LegacyCipher& cipher) {
    return Base64Encode(Aes256CbcEncrypt(Utf8ToUtf16Le(text), cipher.Key(), cipher.Iv()));
}

}  // namespace tavrill::test
