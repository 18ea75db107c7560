/*
 * Plays child tweens and callbacks along one timeline, itself driven as a single tween. The
 * builder methods give entries a start time in seconds and keep the total duration up to date,
 * since that duration is where the next appended entry goes. During playback, progress is turned
 * back into seconds and each child is sent to its own local time.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"

namespace tavrill {

namespace {
// A zero-length tween that only marks time on a sequence's timeline.
class IntervalCore : public TweenCore {
protected:
    // Changes nothing: the interval matters only through its duration, which Recalculate counts
    // like that of any other child.
    void Apply(float, int) override {}
};
}  // namespace

void SequenceCore::Recalculate() {
    double end = 0.0;
    for (auto& c : children) end = std::max(end, c.at + c.tween->FullDuration());
    for (auto& c : callbacks) end = std::max(end, c.at);
    duration = static_cast<float>(end);
}

void SequenceCore::Apply(float progress, int loopIndex) {
    double time = static_cast<double>(progress) * duration;
    if (loopIndex != _lastLoop) {  // a new Restart loop plays its callbacks again
        _lastLoop = loopIndex;
        _lastTime = -1.0;
    }
    // Moving backward visits the children in reverse, so where two of them drive the same value,
    // the earlier one writes last and wins.
    bool forward = time >= _lastTime;
    if (forward) {
        for (auto& c : children) c.tween->Goto(time - c.at);
    } else {
        for (auto it = children.rbegin(); it != children.rend(); ++it) it->tween->Goto(time - it->at);
    }
    // Fires callbacks passed since the previous call: going from 0.4 to 0.6 runs one at 0.5. The
    // strict lower bound stops a repeat on the next call, and the reset to -1 lets one at 0 fire.
    if (forward)
        for (auto& cb : callbacks)
            if (cb.at > _lastTime && cb.at <= time + 1e-9 && cb.fn) cb.fn();
    _lastTime = time;
}

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    core->ease = Ease::Linear;
    TweenManager::Current().Add(core);
    return Sequence(std::move(core));
}

// The child's length is measured here, so set whatever affects it before adding the child.
void Sequence::Place(double at, const Tween& tween) {
    TweenCore* child = tween.Core();
    if (!child || !_seq) return;
    child->inSequence = true;
    _seq->children.push_back({at, tween.SharedCore()});
    _seq->lastJoinAt = at;
    _seq->Recalculate();
}

Sequence& Sequence::Append(const Tween& tween) {
    Place(_seq ? _seq->duration : 0.0, tween);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    Place(atSeconds, tween);
    return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
    Place(_seq ? _seq->lastJoinAt : 0.0, tween);
    return *this;
}
Sequence& Sequence::Prepend(const Tween& tween) {
    TweenCore* child = tween.Core();
    if (!child || !_seq) return *this;
    double shift = child->FullDuration();
    for (auto& c : _seq->children) c.at += shift;
    for (auto& c : _seq->callbacks) c.at += shift;
    child->inSequence = true;
    _seq->children.insert(_seq->children.begin(), {0.0, tween.SharedCore()});
    _seq->Recalculate();
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto interval = std::make_shared<IntervalCore>();
    interval->duration = seconds;
    interval->inSequence = true;
    double at = _seq->duration;
    _seq->children.push_back({at, interval});
    _seq->Recalculate();
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    for (auto& c : _seq->children) c.at += seconds;
    for (auto& c : _seq->callbacks) c.at += seconds;
    _seq->Recalculate();
    // An empty sequence recalculates to 0, which would lose the gap. After an interval of 2, the
    // next Append must start at 2.
    _seq->duration = std::max(_seq->duration, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    _seq->callbacks.push_back({_seq->duration, std::move(fn)});
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    _seq->callbacks.push_back({atSeconds, std::move(fn)});
    _seq->Recalculate();
    return *this;
}

}  // namespace tavrill
