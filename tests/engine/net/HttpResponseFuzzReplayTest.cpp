/*
 * Replays the stored answers through FuzzHttpResponse, which aborts on an inconsistent result;
 * requiring over 250 runs makes a nearly empty replay fail.
 */
#include <gtest/gtest.h>

#include "tests/engine/net/fuzz/HttpResponseFuzz.h"
#include "tests/support/CorpusReplay.h"

namespace tavrill {
namespace {

TEST(HttpResponseFuzz, CorpusAndItsMutationsNeverCrash) {
    const std::size_t runs =
        test::ReplayCorpus(test::FuzzHttpResponse, TAVRILL_SOURCE_DIR "/tests/engine/net/corpus", {}, 30, 6);
    EXPECT_GT(runs, 250u);
}

}  // namespace
}  // namespace tavrill
