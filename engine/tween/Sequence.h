#pragma once
#include <functional>
#include <vector>

#include "engine/tween/Tween.h"

namespace tavrill {

// A timeline of tweens and callbacks played as one tween. Its children belong
// to it and no longer run on their own.
class SequenceCore : public TweenCore {
public:
    struct Child {
        double at;
        std::shared_ptr<TweenCore> tween;
    };
    struct Callback {
        double at;
        std::function<void()> fn;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks;
    double lastJoinAt = 0.0;  // where Join places a tween: the start of the last one added

    void Recalculate();

protected:
    void Apply(float progress, int loopIndex) override;

private:
    double _lastTime = -1.0;
    int _lastLoop = 0;
};

class Sequence : public Tween {
public:
    // An empty sequence, registered with the tween manager (linear timeline).
    static Sequence Create();

    Sequence& Append(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Prepend(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

private:
    explicit Sequence(std::shared_ptr<SequenceCore> core) : Tween(core), _seq(std::move(core)) {}
    void Place(double at, const Tween& tween);
    std::shared_ptr<SequenceCore> _seq;
};

}  // namespace tavrill
