#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/Bytes.h"

namespace tavrill {

// Standard alphabet (+ and /) with = padding.
std::string Base64Encode(ByteView bytes);
// Strict: only the alphabet, no white space, a length that is a multiple of
// four, at most two = and only at the end. Anything else is nullopt.
[[nodiscard]] std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace tavrill
