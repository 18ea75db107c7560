/*
 * Replays the stored input scripts and command lines, with mutations of them, through their fuzz
 * entry points, and demands a minimum result from each replay.
 */
#include <gtest/gtest.h>

#include "tests/app/fuzz/AppInputFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(AppInputFuzz, CorporaAndTheirMutationsNeverCrash) {
    EXPECT_GT(
        test::ReplayCorpus(test::FuzzInputScript, TAVRILL_SOURCE_DIR "/tests/app/corpus/input-scripts", {}, 300, 7),
        1000u);
    EXPECT_GT(
        test::ReplayCorpus(test::FuzzCommandLine, TAVRILL_SOURCE_DIR "/tests/app/corpus/command-lines", {}, 1000, 8),
        5000u);
}

}  // namespace
}  // namespace tavrill
