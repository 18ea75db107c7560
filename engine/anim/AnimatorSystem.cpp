/*
 * Keeps a list of animators it does not own and advances them by the frame's game time, through a
 * callback that stays registered with the engine as long as the service lives.
 */
#include "engine/anim/AnimatorSystem.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace tavrill {

AnimatorSystem::AnimatorSystem()
    : _system(Engine::Current().AddSystem(Stage::Animation, [this] { Tick(Time::DeltaTime()); })) {}

AnimatorSystem::~AnimatorSystem() { Engine::Current().RemoveSystem(_system); }

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(_animators.begin(), _animators.end(), animator) == _animators.end()) _animators.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(_animators.begin(), _animators.end(), animator);
    if (it == _animators.end()) return;
    // Tick walks the list by index, so erasing now would shift the later animators and skip one;
    // Tick sweeps out the nulls when its loop is done.
    if (_ticking)
        *it = nullptr;
    else
        _animators.erase(it);
}

void AnimatorSystem::Tick(float seconds) {
    _ticking = true;
    // Animators enabled by an event handler start with the next frame.
    const std::size_t count = _animators.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Animator* a = _animators[i]) a->Advance(seconds);
    _ticking = false;
    std::erase(_animators, nullptr);
}

}  // namespace tavrill
