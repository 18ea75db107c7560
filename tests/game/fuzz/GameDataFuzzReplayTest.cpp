/*
 * Replays the stored corpora, with mutations of them, through the three fuzz entry points as an
 * ordinary test, each kind with its own folder and mutation count.
 */
#include <gtest/gtest.h>

#include "tests/game/fuzz/GameDataFuzz.h"
#include "tests/support/CorpusReplay.h"
#include "tests/support/FuzzDataFolder.h"

namespace tavrill {
namespace {

TEST(GameDataFuzz, CorporaAndTheirMutationsNeverCrash) {
    const test::RestoreAfterFuzzReplay restore;
    const struct {
        test::FuzzEntry entry;
        const char* corpus;
        int mutations;
    } kinds[] = {
        {test::FuzzLevelFile, TAVRILL_SOURCE_DIR "/tests/game/fuzz/corpus/levels", 40},
        {test::FuzzTemplateFile, TAVRILL_SOURCE_DIR "/tests/game/fuzz/corpus/templates", 20},
        {test::FuzzSceneFile, TAVRILL_SOURCE_DIR "/tests/game/fuzz/corpus/scenes", 20},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.corpus);
        // A result of 20 or less fails, so a replay that ran nothing cannot pass.
        EXPECT_GT(test::ReplayCorpus(kind.entry, kind.corpus, {}, kind.mutations, 5), 20u);
    }
}

}  // namespace
}  // namespace tavrill
