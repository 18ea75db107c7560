#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace tavrill {

class Animator;

// Advances the enabled Animators of its engine once a frame in Stage::Animation
// by the frame's game time.
class AnimatorSystem : public EngineService {
public:
    AnimatorSystem();
    ~AnimatorSystem() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    void Tick(float seconds);

private:
    std::vector<Animator*> _animators;  // removed ones are nulled during a tick
    bool _ticking = false;
    Engine::SystemId _system;
};

}  // namespace tavrill
