/*
 * Steps the tweens from a system in the engine's Tweens stage and finds them by target for kills
 * and queries. _tweens holds them in the order they were added, and _byTarget files the same
 * shared pointers under their targets. A kill only marks a tween and a change of target only
 * empties its old entry; the end of Update removes both, so callbacks can add, kill or retarget
 * tweens while a list is being walked.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Time.h"

namespace tavrill {

TweenManager::TweenManager() {
    _system = Engine::Current().AddSystem(Stage::Tweens, [this] { Update(Time::DeltaTime()); });
}

TweenManager::~TweenManager() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(_system);
}

void TweenManager::Add(std::shared_ptr<TweenCore> tween) {
    if (_closed) {
        tween->killed = true;  // killed unheard: its callbacks never run
        return;
    }
    tween->createdFrame = Engine::Current().FrameCount();
    tween->managerOrder = _nextOrder++;
    File(tween);
    _tweens.push_back(std::move(tween));
}

void TweenManager::Retarget(TweenCore& tween, const Object* target) {
    std::shared_ptr<TweenCore> held;
    if (tween.managerOrder != 0 && tween.Target() != target)
        if (auto it = _byTarget.find(tween.Target()); it != _byTarget.end())
            for (auto& entry : it->second)
                if (entry.get() == &tween) held = entry;
    // Unfile looks under the tween's present target, so it has to run before SetTarget, and File
    // after it.
    if (held) Unfile(tween);
    tween.SetTarget(target);
    if (held) File(held);
}

void TweenManager::File(const std::shared_ptr<TweenCore>& tween) {
    TargetTweens& list = _byTarget[tween->Target()];
    // Steps back over holes and later tweens to keep the list in the order of adding: a tween of
    // order 3 moved to a list of 1, 2, 5 lands before the 5.
    auto at = list.end();
    while (at != list.begin() && (!*(at - 1) || (*(at - 1))->managerOrder > tween->managerOrder)) --at;
    list.insert(at, tween);
}

void TweenManager::Unfile(const TweenCore& tween) {
    auto it = _byTarget.find(tween.Target());
    if (it == _byTarget.end()) return;
    for (auto& entry : it->second)
        if (entry.get() == &tween) {
            // Emptied, not erased: KillTarget may be walking this list by index, and an erase
            // would slide the next tween into a place already passed.
            entry.reset();
            _holed.push_back(tween.Target());
            return;
        }
}

void TweenManager::CloseHoles() {
    for (const Object* target : _holed) {
        auto it = _byTarget.find(target);
        // A target is noted once per hole, so an earlier round may already have erased its list.
        if (it == _byTarget.end()) continue;
        std::erase(it->second, nullptr);
        if (it->second.empty()) _byTarget.erase(it);
    }
    _holed.clear();
}

void TweenManager::Update(float deltaTime) {
    const std::uint64_t frame = Engine::Current().FrameCount();
    const std::size_t count = _tweens.size();  // tweens made by callbacks start next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Held by value, since a callback that adds a tween can reallocate _tweens under a
        // reference.
        std::shared_ptr<TweenCore> tween = _tweens[i];
        if (tween->killed || tween->inSequence) continue;
        if (tween->TargetGone()) {
            tween->MarkKilled();
            continue;
        }
        if (!tween->playing || tween->createdFrame == frame || tween->completed) continue;
        tween->elapsed += deltaTime;
        if (tween->Goto(tween->elapsed) && tween->autoKill) tween->MarkKilled();
    }
    std::erase_if(_tweens, [this](const std::shared_ptr<TweenCore>& t) {
        if (!t->killed && !t->inSequence) return false;
        // A tween taken into a sequence leaves here too, without onKill; order 0 then tells
        // Retarget that no list holds it.
        Unfile(*t);
        t->managerOrder = 0;
        return true;
    });
    CloseHoles();
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    // Callbacks may add tweens on the target (walked too) or move some away
    // (leaving holes): the list is looked up again at every step.
    int killed = 0;
    for (std::size_t i = 0;; ++i) {
        auto it = _byTarget.find(target);
        if (it == _byTarget.end() || i >= it->second.size()) break;
        std::shared_ptr<TweenCore> tween = it->second[i];
        if (!tween || tween->killed || tween->inSequence || tween->Target() != target) continue;
        if (complete) tween->ForceComplete();
        // Comes after the completion, because ForceComplete does nothing on a tween already
        // killed.
        tween->MarkKilled();
        ++killed;
    }
    return killed;
}

void TweenManager::KillAll() {
    // A callback may call this in the middle of Update, and an OnKill may start
    // a tween: mark a snapshot and leave the removal to Update.
    auto tweens = _tweens;
    for (auto& tween : tweens) tween->MarkKilled();
}

void TweenManager::OnEngineShutdown() {
    _closed = true;
    for (auto& tween : _tweens) {
        tween->killed = true;
        tween->managerOrder = 0;
    }
    _tweens.clear();
    _byTarget.clear();
    _holed.clear();
}

bool TweenManager::HasTweensOn(const Object* target) const {
    auto it = _byTarget.find(target);
    if (it == _byTarget.end()) return false;
    for (auto& tween : it->second)
        if (tween && !tween->killed && !tween->inSequence && tween->Target() == target) return true;
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (auto& tween : _tweens) n += !tween->killed && !tween->inSequence ? 1 : 0;
    return n;
}

}  // namespace tavrill
