#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace tavrill {

enum class LoopType { Restart, Yoyo, Incremental };

// The state of one tween, shared by its handles and the tween manager. A
// tween's clock counts seconds since it was created, its delay included.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Configuration
    float delay = 0.0f;
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoKill = true;
    std::function<void()> onStart, onUpdate, onComplete, onKill, onStepComplete;

    // State
    bool killed = false;
    bool completed = false;
    bool started = false;
    bool playing = true;
    bool inSequence = false;
    double elapsed = 0.0;
    std::uint64_t createdFrame = 0;
    std::uint64_t managerOrder = 0;  // place in the manager's list, 0 while no manager holds it

    // Once the manager holds the tween, retarget it through Tween::SetTarget.
    void SetTarget(const Object* object);
    const Object* Target() const { return _target; }
    bool TargetGone() const;

    double FullDuration() const;  // infinite for endless loops
    // Moves to `time` seconds of its clock; returns true once it is complete.
    bool Goto(double time);
    // Jumps to the end state and fires the completion, as Complete() or Kill(true) do.
    void ForceComplete();
    void MarkKilled();

protected:
    virtual void CaptureStart() {}
    // progress: eased value (0 at the start, 1 at the end); loopIndex counts
    // finished loops (Incremental loops build on it).
    virtual void Apply(float progress, int loopIndex) = 0;

private:
    void EnsureStarted();
    const Object* _target = nullptr;
    std::weak_ptr<bool> _targetAlive;
    const bool* _targetFlag = nullptr;  // the token's flag
    int _lastLoop = 0;
};

}  // namespace tavrill
