#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/TweenCore.h"

namespace tavrill {

// Advances every running tween once a frame, after the routines.
class TweenManager : public EngineService {
public:
    TweenManager();
    ~TweenManager() override;
    static TweenManager& Current() { return Engine::Current().Service<TweenManager>(); }

    void Add(std::shared_ptr<TweenCore> tween);
    void Update(float deltaTime);
    int KillTarget(const Object* target, bool complete);
    // Ties a tween to another object; the manager files its tweens by target.
    void Retarget(TweenCore& tween, const Object* target);
    void KillAll();
    bool HasTweensOn(const Object* target) const;
    std::size_t ActiveCount() const;
    // Every tween is dropped without its callbacks, and tweens made later never run.
    void OnEngineShutdown() override;

private:
    // In the order they were added; a tween that leaves its target leaves a
    // hole, closed by Update, so a kill walking the list misses none.
    using TargetTweens = std::vector<std::shared_ptr<TweenCore>>;
    void File(const std::shared_ptr<TweenCore>& tween);
    void Unfile(const TweenCore& tween);
    void CloseHoles();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    // Every tween of _tweens under its target, so a kill by target does not
    // walk all of them.
    std::unordered_map<const Object*, TargetTweens> _byTarget;
    std::vector<const Object*> _holed;
    std::uint64_t _nextOrder = 1;
    Engine::SystemId _system = 0;
    bool _closed = false;
};

}  // namespace tavrill
