#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace tavrill {

// The wall time of every frame of a run, so that a frame that waited (on the
// disk, the network, a load) shows in the exit report.
class FrameTimes {
public:
    void Add(std::uint64_t frameNumber, double seconds);

    struct Summary {
        std::size_t frames = 0;
        double medianMs = 0.0;
        double p99Ms = 0.0;
        double worstMs = 0.0;
        std::uint64_t worstFrame = 0;  // the engine's frame count after that frame
    };
    Summary Summarise() const;
    nlohmann::ordered_json ToJson() const;

private:
    std::vector<double> _milliseconds;
    double _worstMs = -1.0;
    std::uint64_t _worstFrame = 0;
};

}  // namespace tavrill
