/*
 * Keeps the length of each frame in milliseconds and sums the run up as a median, a 99th
 * percentile and the worst frame. Add tracks the worst as it goes, while the percentiles are
 * worked out from the stored times when a summary is asked for.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace tavrill {

void FrameTimes::Add(std::uint64_t frameNumber, double seconds) {
    const double ms = seconds * 1000.0;
    _milliseconds.push_back(ms);
    // Of equally slow frames the first is kept. _worstMs starts at -1, so even a first frame of 0
    // ms is recorded.
    if (ms > _worstMs) {
        _worstMs = ms;
        _worstFrame = frameNumber;
    }
}

FrameTimes::Summary FrameTimes::Summarise() const {
    Summary summary;
    summary.frames = _milliseconds.size();
    // Without frames the zeros of Summary stand; the clamp below needs at least one.
    if (_milliseconds.empty()) return summary;
    // A copy, because nth_element reorders what it searches.
    std::vector<double> sorted = _milliseconds;
    // The nearest-rank percentile: the smallest time that p of the frames do not exceed.
    auto percentile = [&](double p) {
        // For 5 frames, p = 0.5 gives 2.5, rank 3, index 2; p = 0.99 gives 4.95, rank 5, index 4.
        const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())));
        const std::size_t index = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(index), sorted.end());
        return sorted[index];
    };
    summary.medianMs = percentile(0.5);
    summary.p99Ms = percentile(0.99);
    summary.worstMs = _worstMs;
    summary.worstFrame = _worstFrame;
    return summary;
}

nlohmann::ordered_json FrameTimes::ToJson() const {
    const Summary s = Summarise();
    return {{"frames", s.frames},
            {"medianMs", s.medianMs},
            {"p99Ms", s.p99Ms},
            {"worstMs", s.worstMs},
            {"worstFrame", s.worstFrame}};
}

}  // namespace tavrill
