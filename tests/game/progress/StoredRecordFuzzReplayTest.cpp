/*
 * Feeds the stored-record corpus and mutations of it to FuzzStoredRecords as an ordinary test.
 */
#include <gtest/gtest.h>

#include "tests/game/progress/fuzz/StoredRecordFuzz.h"
#include "tests/support/CorpusReplay.h"
#include "tests/support/FuzzDataFolder.h"

namespace tavrill {
namespace {

TEST(StoredRecordFuzz, CorpusAndItsMutationsNeverCrash) {
    const test::RestoreAfterFuzzReplay restore;
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzStoredRecords, TAVRILL_SOURCE_DIR "/tests/game/progress/corpus", {}, 100, 9);
    // Makes a replay that ran too few inputs fail.
    EXPECT_GT(runs, 300u);
}

}  // namespace
}  // namespace tavrill
