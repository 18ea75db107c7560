/*
 * Replays the stored animation corpus through FuzzAnimationFile as an ordinary test.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/fuzz/AnimationFileFuzz.h"
#include "tests/support/CorpusReplay.h"
#include "tests/support/FuzzDataFolder.h"

namespace tavrill {
namespace {

TEST(AnimationFileFuzz, CorpusAndItsMutationsNeverCrash) {
    const test::RestoreAfterFuzzReplay restore;
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzAnimationFile, TAVRILL_SOURCE_DIR "/tests/engine/anim/corpus", {}, 300, 3);
    // A floor on the runs, so a missing or empty corpus cannot pass unnoticed.
    EXPECT_GT(runs, 1000u);
}

}  // namespace
}  // namespace tavrill
