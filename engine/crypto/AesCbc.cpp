/*
 * Decrypts a whole buffer in one call through OpenSSL's EVP interface, turning any failed step
 * into nullopt.
 */
#include "engine/crypto/AesCbc.h"

#include <openssl/evp.h>

#include <cassert>
#include <memory>

namespace tavrill {

std::optional<Bytes> Aes256CbcDecrypt(ByteView cipherText, ByteView key, ByteView iv) {
    // EVP receives bare pointers without lengths, so the sizes have to be right beforehand.
    assert(key.size() == kAes256KeySize && "Aes256CbcDecrypt: the key must be 32 bytes");
    assert(iv.size() == kAesBlockSize && "Aes256CbcDecrypt: the IV must be 16 bytes");
    if (cipherText.empty() || cipherText.size() % kAesBlockSize != 0) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data()) != 1) {
        return std::nullopt;
    }
    Bytes plain(cipherText.size() + kAesBlockSize);
    int written = 0;
    int finalWritten = 0;
    // Update holds back the last block until Final has checked and removed its padding: 32 cipher
    // bytes holding 20 plain ones come out as 16 and then 4.
    if (EVP_DecryptUpdate(context.get(), plain.data(), &written, cipherText.data(),
                          static_cast<int>(cipherText.size())) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(written + finalWritten));
    return plain;
}

}  // namespace tavrill
