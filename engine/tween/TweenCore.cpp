/*
 * Steps a tween along its own clock: Goto turns a time into a loop index and an eased progress,
 * hands both to the subclass's Apply and fires the callbacks. The first step past the delay
 * captures the start values, once. ForceComplete goes through Goto too when the loops are finite,
 * and a dead target stops both.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

namespace tavrill {

void TweenCore::SetTarget(const Object* object) {
    _target = object;
    _targetAlive = object ? std::weak_ptr<bool>(object->AliveToken()) : std::weak_ptr<bool>();
    // Points into the token without owning it, so it may be read only once expired() has been
    // ruled out, as TargetGone does.
    _targetFlag = object ? object->AliveToken().get() : nullptr;
}

// While the token has an owner its flag exists, so the flag is read without
// locking the token (as ObjectRef does: scene objects live on one thread).
bool TweenCore::TargetGone() const {
    if (!_target) return false;
    return _targetAlive.expired() || !*_targetFlag;
}

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

void TweenCore::EnsureStarted() {
    if (started) return;
    started = true;
    CaptureStart();
    if (onStart) onStart();
}

bool TweenCore::Goto(double time) {
    if (TargetGone()) return false;
    if (time < delay) {
        if (started) Apply(EaseValue(ease, 0.0f), 0);  // a sequence played backwards rewinds its children
        return false;
    }
    EnsureStarted();
    double local = time - delay;
    int loopIndex = 0;
    float progress = 1.0f;
    bool done = false;
    if (duration <= 0.0f) {
        // With no duration there is nothing to divide by: finite loops land on the last one at
        // once, endless ones stay on loop 0 and are never done.
        loopIndex = loops < 0 ? 0 : loops - 1;
        done = loops >= 0;
    } else {
        // Duration 2 and local 5 give loop 2 at progress (5 - 4) / 2 = 0.5; with loops = 2 that is
        // past the end, so it is held at loop 1, progress 1.
        loopIndex = static_cast<int>(std::floor(local / duration));
        progress = static_cast<float>((local - loopIndex * static_cast<double>(duration)) / duration);
        if (loops >= 0 && loopIndex >= loops) {
            loopIndex = loops - 1;
            progress = 1.0f;
            done = true;
        }
    }
    if (loopIndex != _lastLoop) {
        _lastLoop = loopIndex;
        if (onStepComplete) onStepComplete();
    }
    if (loopType == LoopType::Yoyo && loopIndex % 2 == 1) progress = 1.0f - progress;
    Apply(EaseValue(ease, progress), loopType == LoopType::Incremental ? loopIndex : 0);
    if (onUpdate) onUpdate();
    if (done && !completed) {
        completed = true;
        if (onComplete) onComplete();
    }
    return done;
}

void TweenCore::ForceComplete() {
    if (completed || killed || TargetGone()) return;
    if (loops >= 0) {
        Goto(FullDuration());
        return;
    }
    EnsureStarted();
    Apply(EaseValue(ease, 1.0f), 0);
    completed = true;
    if (onComplete) onComplete();
}

void TweenCore::MarkKilled() {
    if (killed) return;
    killed = true;
    if (onKill) onKill();
}

}  // namespace tavrill
