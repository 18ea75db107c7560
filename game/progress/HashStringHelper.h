#pragma once
#include <string>
#include <string_view>

namespace tavrill {

// The SHA-256 digest of the game's stored records and request signatures:
// hex(sha256(prefix + salt + input)), with the build's 7-character prefix.
class HashStringHelper {
public:
    static std::string GetSha256Hash(std::string_view input, std::string_view salt);
    // Compares ignoring letter case.
    static bool VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash);
    // Decimal text of a random integer from 0 to 2147483646 (request salts).
    static std::string GetSalt();
    // The build's fixed 9-character salt of the stored records.
    static std::string_view RecordSalt();
};

// Reads the older encrypted form of a stored record (never written any more).
class EncryptionHelper {
public:
    // The JSON text, or false when the text is not a valid encrypted record.
    [[nodiscard]] static bool Decrypt(std::string_view cipherText, std::string& plainText);
};

}  // namespace tavrill
