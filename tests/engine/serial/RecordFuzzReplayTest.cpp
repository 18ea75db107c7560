/*
 * Replays the stored corpus, together with one record written by the current writer, through the
 * record fuzz target inside an ordinary gtest run, and demands more than 10000 runs so that a
 * nearly empty replay fails.
 */
#include <gtest/gtest.h>

#include "engine/serial/RecordJson.h"
#include "tests/engine/serial/TestRecords.h"
#include "tests/engine/serial/fuzz/RecordReaderFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(RecordReaderFuzz, CorpusAndItsMutationsNeverCrash) {
    test::PlayerRecord player;
    player.Skills = {"Rain", "Multishot"};
    player.Lands = {{1, true, {2, 3}, {0.5f, 1.0f, -1.0f}}};
    player.Counters = {{"trees", 4}};
    const std::size_t runs = test::ReplayCorpus(
        test::FuzzRecordReader, TAVRILL_SOURCE_DIR "/tests/engine/serial/corpus", {WriteRecordJson(player)}, 2000, 1);
    EXPECT_GT(runs, 10000u);
}

}  // namespace
}  // namespace tavrill
