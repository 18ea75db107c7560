/*
 * Feeds arbitrary bytes to legacy decryption, UTF-16 conversion and the Base64 codec, both under
 * libFuzzer and from an ordinary test.
 */
#include "tests/engine/crypto/fuzz/LegacyDecryptFuzz.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Utf16.h"

namespace tavrill::test {

// The cipher is built on the first call and then shared, so fresh seeds and fuzz runs use one key.
const LegacyCipher& FuzzCipher() {
    static const std::uint8_t kSalt[] = {0x10, 0x32, 0x54, 0x76, 0x98, 0xba, 0xdc, 0xfe, 0x01, 0x23, 0x45, 0x67, 0x89};
    static const LegacyCipher cipher("fuzz-phrase", kSalt);
    return cipher;
}

int FuzzLegacyDecrypt(const std::uint8_t* data, std::size_t size) {
    Log::SetEnabled(false);
    Log::SetSink([](LogLevel, const std::string&) {});  // warnings reach stderr even with the log off
    const ByteView bytes(data, size);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)FuzzCipher().Decrypt(text);
    (void)FuzzCipher().Decrypt(Base64Encode(bytes));
    (void)Utf16LeToUtf8(bytes);
    if (std::optional<Bytes> decoded = Base64Decode(text)) {
        // A mismatch aborts because a fuzzer notices crashes, while the return value is 0 whatever
        // happens.
        if (Base64Decode(Base64Encode(*decoded)) != decoded) std::abort();
    }
    return 0;
}

}  // namespace tavrill::test

#ifdef TAVRILL_LIBFUZZER
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return tavrill::test::FuzzLegacyDecrypt(data, size);
}
#endif
