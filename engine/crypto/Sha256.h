/*
 * Declares SHA-256 hashing of raw bytes or text, giving either a fixed 32-byte digest or its hex
 * form.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/crypto/Bytes.h"

namespace tavrill {

using Sha256Digest = std::array<std::uint8_t, 32>;

Sha256Digest Sha256(ByteView bytes);
// 64 lower-case hex digits.
std::string Sha256Hex(ByteView bytes);
inline std::string Sha256Hex(std::string_view text) { return Sha256Hex(AsBytes(text)); }

}  // namespace tavrill
