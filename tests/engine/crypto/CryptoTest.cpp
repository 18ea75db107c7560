/*
 * Checks hashing, Base64, key derivation, AES-256-CBC decryption and UTF-16 conversion one at a
 * time, then LegacyCipher, which joins them. Its text is decoded from Base64, decrypted with a key
 * and IV cut from one PBKDF2 output, and turned from UTF-16LE into UTF-8. The encrypting side
 * comes from the test helpers, which make the input for the decrypting side. A decoder reports bad
 * input by a result that tests false, which differs from a success with empty content.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/crypto/AesCbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/LegacyCipher.h"
#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Sha256.h"
#include "engine/crypto/Utf16.h"
#include "tests/engine/crypto/TestEncryptor.h"

namespace tavrill {
namespace {

Bytes FromHex(std::string_view hex) {
    Bytes bytes;
    // Takes two digits at a time, so "0c60" gives 12 and 96; an odd digit at the end is dropped.
    // std::stoi throws when a pair does not start with a number.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

TEST(Sha256, KnownDigestsAsLowerCaseHex) {
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes are exactly 15625 blocks of 64, so the padding falls into a block of its
    // own.
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Base64, EncodesAndDecodesEveryTailLength) {
    // One byte left over ends in two signs of padding, two bytes in one, and a full group of three
    // in none.
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(c.plain)), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), B(c.plain)) << c.encoded;
    }
    const Bytes all = [] {
        Bytes bytes;
        for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
        return bytes;
    }();
    EXPECT_EQ(Base64Decode(Base64Encode(all)), all);
}

TEST(Base64, MalformedTextIsRejected) {
    // Covers wrong lengths, padding in the middle, white space, the two characters of the URL
    // alphabet, and a byte above 127, which is negative where char is signed.
    for (const char* text :
         {"Zg=", "Zg", "Z===", "====", "Zm9v=", "Zg==Zg==", "Zm=v", "Zm9v\n", " Zm9v", "Zm9-", "Zm9_", "Zm\x80v"}) {
        EXPECT_FALSE(Base64Decode(text)) << text;
    }
}

TEST(Pbkdf2HmacSha1, MatchesPublishedVectors) {
    EXPECT_EQ(Pbkdf2HmacSha1("password", AsBytes("salt"), 1, 20), FromHex("0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"));
    EXPECT_EQ(Pbkdf2HmacSha1("password", AsBytes("salt"), 4096, 20),
              FromHex("4b007901b765489abead49d926f721d065a429c1"));
    // 25 bytes are more than the 20 that one SHA-1 output gives, so a second block is derived and
    // cut to 5.
    EXPECT_EQ(Pbkdf2HmacSha1("passwordPASSWORDpassword", AsBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25),
              FromHex("3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"));
}

TEST(Aes256Cbc, DecryptsTheStandardVectorAndRejectsBadPadding) {
    // NIST SP 800-38A, F.2.5 (CBC-AES256), followed by one block of padding.
    const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex(
        "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e5130c81c46a35ce411e5fbc1191a0a52ef"
        "f69f2445df4f9b17ad2b417be66c3710");
    const Bytes nistCipher = FromHex(
        "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d39f23369a9d9bacfa530e26304231461"
        "b2eb05e2c39be9fcda6c19078c6a9d1b");
    const Bytes cipher = test::Aes256CbcEncrypt(plain, key, iv);
    // 64 bytes already fill four blocks, so the padding is a whole block more and the total is 80.
    ASSERT_EQ(cipher.size(), plain.size() + 16);
    // Ties the test helper to the published vector before its output is used to judge the
    // decryption.
    ASSERT_TRUE(std::equal(nistCipher.begin(), nistCipher.end(), cipher.begin()));
    EXPECT_EQ(Aes256CbcDecrypt(cipher, key, iv), plain);

    // The last plain byte is 0x10, which by itself would pass for a padding of 16, but the byte
    // before it is 0x37. Looking at the last byte alone would not be enough to reject this.
    EXPECT_FALSE(Aes256CbcDecrypt(nistCipher, key, iv)) << "plain text without padding";
    EXPECT_FALSE(Aes256CbcDecrypt({}, key, iv));
    EXPECT_FALSE(Aes256CbcDecrypt(ByteView(cipher).first(cipher.size() - 1), key, iv));
    Bytes wrongKey = key;
    // A wrong key shows only through the padding, which noise can match by chance; with fixed
    // input the outcome is the same on each run.
    wrongKey[0] ^= 1;
    EXPECT_FALSE(Aes256CbcDecrypt(cipher, wrongKey, iv));
}

TEST(Utf16LeToUtf8, DecodesEveryEncodedLengthAndRejectsMalformedUnits) {
    const std::u32string text = U"A\u00e9\u20ac\U0001F3F9\uFEFF";  // 1, 2, 3 and 4 UTF-8 bytes; the BOM is kept
    EXPECT_EQ(Utf16LeToUtf8(test::Utf8ToUtf16Le(text)), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8F\xB9\xEF\xBB\xBF");
    // No bytes are valid text of length zero, not a failure.
    EXPECT_EQ(Utf16LeToUtf8({}), "");
    // Units are little-endian, so the bytes 0x00, 0xD8 are the unit 0xD800.
    const Bytes malformed[] = {
        {0x41},                    // odd length
        {0x41, 0x00, 0x42},        // odd length
        {0x00, 0xD8},              // high surrogate at the end
        {0x00, 0xD8, 0x41, 0x00},  // high surrogate without its low half
        {0x00, 0xDC, 0x41, 0x00},  // lone low surrogate
    };
    for (const Bytes& bytes : malformed) EXPECT_FALSE(Utf16LeToUtf8(bytes)) << bytes.size();
}

TEST(LegacyCipher, DecryptsWhatTheOldFormatHoldsAndRejectsEachKindOfDamage) {
    Log::SetEnabled(false);
    const Bytes salt = FromHex("a1b2c3d4e5f60718293a4b5c6d");
    const LegacyCipher cipher("pass-words", salt);
    // One stretch of 48 bytes holds the key in the first 32 and the IV in the last 16.
    const Bytes derived = Pbkdf2HmacSha1("pass-words", salt, 1000, 48);
    EXPECT_TRUE(std::equal(cipher.Key().begin(), cipher.Key().end(), derived.begin()));
    EXPECT_TRUE(std::equal(cipher.Iv().begin(), cipher.Iv().end(), derived.begin() + 32));

    const std::u32string save = U"{\"coins\":120,\"name\":\"R\u00f6bin \U0001F3F9\"}";
    const std::string encrypted = test::LegacyEncrypt(save, cipher);
    EXPECT_EQ(cipher.Decrypt(encrypted),
              "{\"coins\":120,\"name\":\"R\xC3\xB6"
              "bin \xF0\x9F\x8F\xB9\"}");
    // Even empty text is encrypted to a block of padding, and must come back as an empty string.
    EXPECT_EQ(cipher.Decrypt(test::LegacyEncrypt(U"", cipher)), "");

    const LegacyCipher other("pass-wordz", salt);
    std::string flipped = encrypted;
    // Six from the end lies before the last group of four, so it is never a padding sign. Swapping
    // in A or B changes the character yet keeps the Base64 valid, so the damage gets as far as the
    // decryption.
    flipped[flipped.size() - 6] = flipped[flipped.size() - 6] == 'A' ? 'B' : 'A';  // damages the last block
    // Odd byte count: padding that leaves 3 bytes of text.
    const std::string oddText = Base64Encode(test::Aes256CbcEncrypt(AsBytes("abc"), cipher.Key(), cipher.Iv()));
    // The cases fail at different steps: the first two at Base64, oddText at the UTF-16
    // conversion, and the last, a full block never encrypted with this key, after decoding.
    for (const std::string& bad : {encrypted.substr(1), std::string("not base64!"), flipped, oddText,
                                   Base64Encode(AsBytes("sixteen bytes!!!"))}) {
        EXPECT_FALSE(cipher.Decrypt(bad)) << bad;
    }
    // Asks for a different result, not for a failure, since nothing but the padding and the UTF-16
    // rules can reveal a wrong password.
    EXPECT_NE(other.Decrypt(encrypted), cipher.Decrypt(encrypted));
}

}  // namespace
}  // namespace tavrill
