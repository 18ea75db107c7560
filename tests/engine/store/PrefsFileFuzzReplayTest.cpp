/*
 * Runs FuzzPrefsFile over the corpus folder as an ordinary test; the minimum run count fails a
 * replay that found no inputs.
 */
#include <gtest/gtest.h>

#include "tests/engine/store/fuzz/PrefsFileFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(PrefsFileFuzz, CorpusAndItsMutationsNeverCrash) {
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzPrefsFile, TAVRILL_SOURCE_DIR "/tests/engine/store/corpus", {}, 60, 10);
    EXPECT_GT(runs, 100u);
}

}  // namespace
}  // namespace tavrill
