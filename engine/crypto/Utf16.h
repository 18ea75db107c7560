#pragma once
#include <optional>
#include <string>

#include "engine/crypto/Bytes.h"

namespace tavrill {

// Little-endian UTF-16 (a byte-order mark is kept as U+FEFF) to UTF-8.
// nullopt for an odd byte count or an unpaired surrogate.
[[nodiscard]] std::optional<std::string> Utf16LeToUtf8(ByteView bytes);

}  // namespace tavrill
