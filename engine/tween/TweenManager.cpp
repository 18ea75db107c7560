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
    _tweens.push_back(std::move(tween));
}

void TweenManager::Update(float deltaTime) {
    const std::uint64_t frame = Engine::Current().FrameCount();
    const std::size_t count = _tweens.size();  // tweens made by callbacks start next frame
    for (std::size_t i = 0; i < count; ++i) {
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
    std::erase_if(_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->inSequence; });
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    int killed = 0;
    for (std::size_t i = 0; i < _tweens.size(); ++i) {
        auto tween = _tweens[i];
        if (tween->killed || tween->inSequence || tween->Target() != target) continue;
        if (complete) tween->ForceComplete();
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
    for (auto& tween : _tweens) tween->killed = true;
    _tweens.clear();
}

bool TweenManager::HasTweensOn(const Object* target) const {
    for (auto& tween : _tweens)
        if (!tween->killed && !tween->inSequence && tween->Target() == target) return true;
    return false;
}

std::size_t TweenManager::ActiveCount() const {
    std::size_t n = 0;
    for (auto& tween : _tweens) n += !tween->killed && !tween->inSequence ? 1 : 0;
    return n;
}

}  // namespace tavrill
