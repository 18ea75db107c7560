#include "engine/platform/SdkScheduler.h"

#include <algorithm>

namespace tavrill {

SdkScheduler::SdkScheduler() : _engine(&Engine::Current()) {
    _system = _engine->AddSystem(Stage::FrameStart, [this] { RunDue(); });
}

SdkScheduler::~SdkScheduler() { _engine->RemoveSystem(_system); }

void SdkScheduler::After(double seconds, std::function<void()> callback) {
    _pending.push_back(
        {_engine->Now() + std::max(0.0, seconds), _engine->FrameCount(), _nextOrder++, std::move(callback)});
}

void SdkScheduler::RunDue() {
    constexpr double kEpsilon = 1e-9;
    const double now = _engine->Now();
    const std::uint64_t frame = _engine->FrameCount();
    std::vector<Pending> due;
    std::erase_if(_pending, [&](Pending& p) {
        if (p.due > now + kEpsilon || p.scheduledFrame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    // Earlier due times first; equal ones in the order they were scheduled.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& p : due) p.callback();  // may schedule more; those wait for a later frame
}

}  // namespace tavrill
