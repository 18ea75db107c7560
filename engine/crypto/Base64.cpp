/*
 * Converts between bytes and Base64 through OpenSSL's block functions, with a strict check of the
 * text before decoding.
 */
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>

namespace tavrill {
namespace {

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The number of = at the end, or -1 when the text is not well-formed Base64.
int PaddingOf(std::string_view text) {
    // Empty text passes with padding 0 and decodes to no bytes.
    if (text.size() % 4 != 0) return -1;
    int padding = 0;
    while (padding < 2 && !text.empty() && text[text.size() - 1 - padding] == '=') ++padding;
    // A third = or one further in falls into this range and fails: "A===" counts two and stops at
    // the second character.
    for (std::size_t i = 0; i + padding < text.size(); ++i) {
        if (!IsAlphabet(text[i])) return -1;
    }
    return padding;
}

}  // namespace

std::string Base64Encode(ByteView bytes) {
    // Four characters per started group of three: 4 bytes give 8. The closing zero EVP_EncodeBlock
    // writes lands on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Checked first because EVP_DecodeBlock itself tolerates white space at the ends.
    const int padding = PaddingOf(text);
    if (padding < 0) return std::nullopt;
    Bytes bytes(text.size() / 4 * 3);
    const int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (written < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as zero bytes.
    bytes.resize(static_cast<std::size_t>(written) - static_cast<std::size_t>(padding));
    return bytes;
}

}  // namespace tavrill
