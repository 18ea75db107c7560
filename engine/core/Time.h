#pragma once
#include <cstdint>

namespace tavrill {

// Game time as the frame loop sees it. In a fixed step, DeltaTime() is the
// fixed step. The clock is either real or stepped by tests; game code never
// reads the wall clock directly.
class Time {
public:
    static float DeltaTime();
    static float FixedDeltaTime();  // 0.02 s
    static double Now();            // game seconds since the engine started
    static double FixedNow();       // game time of the current fixed step
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount();
    static bool InFixedStep();
};

}  // namespace tavrill
