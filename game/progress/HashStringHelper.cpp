/*
 * Computes and compares salted SHA-256 digests and decrypts the legacy form of stored records,
 * taking the prefix, salts and pass phrase from the current build settings. Saving a record and
 * reading it back must use the same settings, or the digests differ.
 */
#include "game/progress/HashStringHelper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Random.h"
#include "engine/crypto/LegacyCipher.h"
#include "engine/crypto/Sha256.h"
#include "engine/settings/SettingsService.h"

namespace tavrill {

// The three parts are joined without separators. Changing their order or the prefix would make the
// digests already stored fail to match.
std::string HashStringHelper::GetSha256Hash(std::string_view input, std::string_view salt) {
    const BuildSettings& settings = SettingsService::Current().Build;
    std::string text;
    text.reserve(settings.digestPrefix.Size() + salt.size() + input.size());
    text.append(settings.digestPrefix.Reveal()).append(salt).append(input);
    return Sha256Hex(std::string_view(text));
}

bool HashStringHelper::VerifySha256Hash(std::string_view input, std::string_view salt, std::string_view hash) {
    std::string digest = GetSha256Hash(input, salt);
    // The lengths are compared first because this form of std::equal would read past the end of a
    // shorter hash.
    return digest.size() == hash.size() && std::equal(digest.begin(), digest.end(), hash.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

std::string HashStringHelper::GetSalt() { return std::to_string(Random::Range(0, 2147483647)); }

std::string_view HashStringHelper::RecordSalt() { return SettingsService::Current().Build.digestSalt.Reveal(); }

bool EncryptionHelper::Decrypt(std::string_view cipherText, std::string& plainText) {
    const BuildSettings& settings = SettingsService::Current().Build;
    const std::string& salt = settings.legacySalt.Reveal();
    LegacyCipher cipher(settings.legacyPassPhrase.Reveal(), AsBytes(std::string_view(salt)));
    std::string text(cipherText);
    // Works on a copy, turning "a b" into "a+b"; plainText is left untouched when decryption
    // fails.
    std::replace(text.begin(), text.end(), ' ', '+');
    std::optional<std::string> plain = cipher.Decrypt(text);
    if (!plain) return false;
    plainText = std::move(*plain);
    return true;
}

}  // namespace tavrill
