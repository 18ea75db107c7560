#pragma once
#include <memory>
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
    void KillAll();
    bool HasTweensOn(const Object* target) const;
    std::size_t ActiveCount() const;
    // Every tween is dropped without its callbacks, and tweens made later never run.
    void OnEngineShutdown() override;

private:
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    Engine::SystemId _system = 0;
    bool _closed = false;
};

}  // namespace tavrill
