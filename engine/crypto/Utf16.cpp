/*
 * Decodes little-endian UTF-16 bytes and re-encodes them as UTF-8. The public function joins byte
 * pairs into units and surrogate pairs into code points, and the local helper writes each code
 * point as one to four bytes, so malformed input is rejected before it reaches the helper.
 */
#include "engine/crypto/Utf16.h"

namespace tavrill {
namespace {

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::optional<std::string> Utf16LeToUtf8(ByteView bytes) {
    if (bytes.size() % 2 != 0) return std::nullopt;
    const std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) { return static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
    std::string text;
    text.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        const char16_t unit = unitAt(i);
        if (IsLowSurrogate(unit)) return std::nullopt;
        if (!IsHighSurrogate(unit)) {
            AppendUtf8(text, unit);
            continue;
        }
        // The end test comes first so that unitAt never reads past the last unit.
        if (i + 1 == units || !IsLowSurrogate(unitAt(i + 1))) return std::nullopt;
        const char16_t low = unitAt(++i);
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        AppendUtf8(text, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
    }
    return text;
}

}  // namespace tavrill
