#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Engine.h"

namespace tavrill {

// Runs the stand-ins' callbacks on the main thread, at Stage::FrameStart of the
// first frame whose game time reaches their due time, and never in the frame
// that scheduled them (a real SDK never answers inside the call).
class SdkScheduler : public EngineService {
public:
    SdkScheduler();
    ~SdkScheduler() override;

    void After(double seconds, std::function<void()> callback);
    std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Pending {
        double due;
        std::uint64_t scheduledFrame;
        std::uint64_t order;
        std::function<void()> callback;
    };
    void RunDue();

    Engine* _engine;
    Engine::SystemId _system;
    std::vector<Pending> _pending;
    std::uint64_t _nextOrder = 0;
};

}  // namespace tavrill
