/*
 * Runs the settings fuzz target over its stored corpus inside an ordinary gtest run and demands
 * more than 2000 runs.
 */
#include <gtest/gtest.h>

#include "tests/engine/settings/fuzz/SettingsFileFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(SettingsFileFuzz, CorpusAndItsMutationsNeverCrash) {
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzSettingsFile, TAVRILL_SOURCE_DIR "/tests/engine/settings/corpus", {}, 2000, 4);
    EXPECT_GT(runs, 2000u);
}

}  // namespace
}  // namespace tavrill
