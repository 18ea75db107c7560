/*
 * Feeds FrameTimes a hand-made run of 100 frames, given in seconds, and checks the millisecond
 * summary against a fixed ranking.
 */
#include <gtest/gtest.h>

#include "app/FrameTimes.h"

namespace tavrill {
namespace {

TEST(FrameTimesTest, TheReportNamesTheMedianTheP99AndTheWorstFrame) {
    FrameTimes times;
    EXPECT_EQ(times.Summarise().frames, 0u);
    EXPECT_EQ(times.Summarise().worstMs, 0.0);
    // Both slow frames are even, so they come out of the 2 ms group: 50 + 48 + 2 = 100.
    for (std::uint64_t frame = 1; frame <= 100; ++frame)
        times.Add(frame, frame == 38 ? 0.050 : frame == 80 ? 0.005 : frame % 2 ? 0.001 : 0.002);
    const FrameTimes::Summary s = times.Summarise();
    EXPECT_EQ(s.frames, 100u);
    EXPECT_NEAR(s.medianMs, 1.0, 1e-4) << "50 frames of 1 ms, 48 of 2 ms: the 50th is 1 ms";
    EXPECT_NEAR(s.p99Ms, 5.0, 1e-4) << "the 99th of 100 is the second slowest";
    EXPECT_NEAR(s.worstMs, 50.0, 1e-4);
    EXPECT_EQ(s.worstFrame, 38u);
}

}  // namespace
}  // namespace tavrill
