/*
 * Replays the stored corpus and two freshly encrypted texts through the fuzz entry point, so that
 * a crash it can reach also fails an ordinary test run.
 */
#include <gtest/gtest.h>

#include "tests/engine/crypto/TestEncryptor.h"
#include "tests/engine/crypto/fuzz/LegacyDecryptFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(LegacyDecryptFuzz, CorpusAndItsMutationsNeverCrash) {
    const std::vector<std::string> fresh = {test::LegacyEncrypt(U"{\"coins\":5}", test::FuzzCipher()),
                                            test::LegacyEncrypt(U"\U0001F3F9 \u00e9", test::FuzzCipher())};
    // A seed that failed to decrypt would leave the deeper decoding steps unvisited.
    for (const std::string& seed : fresh) ASSERT_TRUE(test::FuzzCipher().Decrypt(seed));
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzLegacyDecrypt, TAVRILL_SOURCE_DIR "/tests/engine/crypto/corpus", fresh, 1500, 2);
    EXPECT_GT(runs, 5000u);
}

}  // namespace
}  // namespace tavrill
