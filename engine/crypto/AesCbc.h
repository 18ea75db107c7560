#pragma once
#include <optional>

#include "engine/crypto/Bytes.h"

namespace tavrill {

inline constexpr std::size_t kAes256KeySize = 32;
inline constexpr std::size_t kAesBlockSize = 16;

// AES-256-CBC with PKCS#7 padding. nullopt when the cipher text is empty, not
// whole blocks, or its padding is wrong (which is also what a wrong key gives).
[[nodiscard]] std::optional<Bytes> Aes256CbcDecrypt(ByteView cipherText, ByteView key, ByteView iv);

}  // namespace tavrill
