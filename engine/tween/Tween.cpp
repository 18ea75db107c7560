/*
 * Implements the tween handle: factories that build a core and hand it to the tween manager, and
 * setters and controls that act on the shared core. Transform tweens wrap a getter and setter
 * pair, while shake and punch compute an offset from a pose captured at the start. The object a
 * tween acts on is also its target, which matters because the closures keep raw transform
 * pointers. Setters and controls do nothing on an empty handle.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"

namespace tavrill {

// Duration and target are set before the manager receives the core; once it is held there, a new
// target has to go through Retarget.
Tween Tween::Register(std::shared_ptr<TweenCore> core, const Object* target, float duration) {
    core->duration = duration;
    core->SetTarget(target);
    TweenManager::Current().Add(core);
    return Tween(std::move(core));
}

namespace {

// For getters that return by value. TransformTweenRef below is the same for those returning a
// const reference, as the two member pointer types do not match one template.
template <class T>
Tween TransformTween(Transform& t, T end, float duration, T (Transform::*get)() const,
                     void (Transform::*set)(const T&)) {
    Transform* tr = &t;
    return Tween::To<T>(
        t.GetGameObject(), [tr, get] { return (tr->*get)(); }, [tr, set](const T& v) { (tr->*set)(v); }, end, duration);
}

template <class T>
Tween TransformTweenRef(Transform& t, T end, float duration, const T& (Transform::*get)() const,
                        void (Transform::*set)(const T&)) {
    Transform* tr = &t;
    return Tween::To<T>(
        t.GetGameObject(), [tr, get] { return (tr->*get)(); }, [tr, set](const T& v) { (tr->*set)(v); }, end, duration);
}

// Passes the delta as the end value and flags the core as blendable. It repeats the steps of
// Register, which is protected and so out of reach for a free function.
Tween Blendable(Transform& t, const glm::vec3& delta, float duration, bool local) {
    Transform* tr = &t;
    auto core = std::make_shared<ValueTween<glm::vec3>>(
        [tr, local] { return local ? tr->LocalPosition() : tr->Position(); },
        [tr, local](const glm::vec3& v) { local ? tr->SetLocalPosition(v) : tr->SetPosition(v); }, delta);
    core->blendable = true;
    core->duration = duration;
    core->SetTarget(t.GetGameObject());
    TweenManager::Current().Add(core);
    return Tween(core);
}

// Offsets that swing to alternating sides with a strength that fades toward the end.
std::vector<glm::vec3> ShakeKeys(int count, const glm::vec3& strength, float randomness, bool fadeOut) {
    // Produces count keys, the last of them zero. Each direction is the previous one reversed and
    // then turned by at most randomness degrees, which gives the swing from side to side.
    std::vector<glm::vec3> keys;
    glm::vec3 direction = Random::OnUnitSphere();
    for (int i = 0; i < count - 1; ++i) {
        // With a count of 5 and fading on, the four moving keys get strengths of 1, 0.75, 0.5 and
        // 0.25.
        float decay = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        glm::quat turn = Math::AngleAxis(Random::Range(-randomness, randomness), Random::OnUnitSphere());
        direction = glm::normalize(turn * -direction);
        keys.push_back(direction * strength * decay);
    }
    keys.push_back(glm::vec3(0.0f));  // ends where it started
    return keys;
}

}  // namespace

Tween Tween::Move(Transform& t, const glm::vec3& end, float duration) {
    return TransformTween<glm::vec3>(t, end, duration, &Transform::Position, &Transform::SetPosition);
}
Tween Tween::LocalMove(Transform& t, const glm::vec3& end, float duration) {
    return TransformTweenRef<glm::vec3>(t, end, duration, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
Tween Tween::Scale(Transform& t, const glm::vec3& end, float duration) {
    return TransformTweenRef<glm::vec3>(t, end, duration, &Transform::LocalScale, &Transform::SetLocalScale);
}
Tween Tween::Scale(Transform& t, float end, float duration) { return Scale(t, glm::vec3(end), duration); }
// The end is an orientation, not an amount of turning: 360 degrees names the same orientation as
// 0.
Tween Tween::Rotate(Transform& t, const glm::vec3& endEulerDegrees, float duration) {
    return RotateQuaternion(t, Math::Euler(endEulerDegrees), duration);
}
Tween Tween::RotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return TransformTween<glm::quat>(t, end, duration, &Transform::Rotation, &Transform::SetRotation);
}
Tween Tween::LocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration) {
    return LocalRotateQuaternion(t, Math::Euler(endEulerDegrees), duration);
}
Tween Tween::LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration) {
    return TransformTweenRef<glm::quat>(t, end, duration, &Transform::LocalRotation, &Transform::SetLocalRotation);
}
Tween Tween::BlendableMoveBy(Transform& t, const glm::vec3& delta, float duration) {
    return Blendable(t, delta, duration, false);
}
Tween Tween::BlendableLocalMoveBy(Transform& t, const glm::vec3& delta, float duration) {
    return Blendable(t, delta, duration, true);
}

Tween Tween::ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato, float randomness,
                           bool fadeOut) {
    Transform* tr = &t;
    // Shared between the two closures: capture fills the start rotation and keys, apply reads
    // them. Capture has to run first, since with no keys the index in apply would be -1.
    auto original = std::make_shared<glm::quat>();
    auto keys = std::make_shared<std::vector<glm::vec3>>();
    // Vibrato is keys per second: 10 over 0.5 seconds gives 5. The minimum of 2 leaves at least
    // one moving key before the final zero.
    int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    auto capture = [tr, original, keys, count, strength, randomness, fadeOut] {
        *original = tr->LocalRotation();
        *keys = ShakeKeys(count, strength, randomness, fadeOut);
    };
    auto apply = [tr, original, keys](float p) {
        // Splits progress into a key index and a fraction. With 5 keys, p = 0.5 gives 2.5: halfway
        // from key 1 to key 2. At p = 1 the index is held at 4 and the fraction becomes 1, landing
        // on the zero key and so on the original rotation.
        float scaled = p * static_cast<float>(keys->size());
        int index = std::min(static_cast<int>(scaled), static_cast<int>(keys->size()) - 1);
        glm::vec3 from = index == 0 ? glm::vec3(0.0f) : (*keys)[index - 1];
        glm::vec3 offset = Math::LerpUnclamped(from, (*keys)[index], scaled - static_cast<float>(index));
        tr->SetLocalRotation(*original * Math::Euler(offset));
    };
    auto core = std::make_shared<FunctionTween>(capture, apply);
    core->ease = Ease::Linear;
    return Register(core, t.GetGameObject(), duration);
}

Tween Tween::PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Transform* tr = &t;
    auto original = std::make_shared<glm::vec3>();
    // Full swings over the whole duration: vibrato 10 for 0.4 seconds gives 2.
    float waves = std::max(1.0f, static_cast<float>(vibrato) * duration * 0.5f);
    auto capture = [tr, original] { *original = tr->LocalScale(); };
    auto apply = [tr, original, punch, waves, elasticity](float p) {
        // A sine under an envelope that falls from 1 to 0, so it ends on the original scale even
        // when waves is not whole. With 2 waves the first peak is at p = 0.125 and reaches 87.5%
        // of the punch. Elasticity scales only the swings below the start; 0 removes them.
        float s = std::sin(p * Math::kPi * 2.0f * waves);
        if (s < 0.0f) s *= elasticity;
        tr->SetLocalScale(*original + punch * s * (1.0f - p));
    };
    auto core = std::make_shared<FunctionTween>(capture, apply);
    core->ease = Ease::Linear;
    return Register(core, t.GetGameObject(), duration);
}

Tween Tween::Custom(const Object* target, std::function<void(float)> fn, float duration) {
    auto core = std::make_shared<FunctionTween>(nullptr, std::move(fn));
    return Register(core, target, duration);
}

// An empty tween of zero length whose delay does the waiting. The callback sits in onComplete, so
// calling OnComplete on the returned handle replaces it. There is no target, so whatever the
// callback captures must outlive the delay unless SetTarget is used.
Tween Tween::DelayedCall(float delay, std::function<void()> callback) {
    auto core = std::make_shared<FunctionTween>(nullptr, [](float) {});
    core->delay = delay;
    core->onComplete = std::move(callback);
    return Register(core, nullptr, 0.0f);
}

int Tween::Kill(const Object* target, bool complete) { return TweenManager::Current().KillTarget(target, complete); }
void Tween::KillAll() { TweenManager::Current().KillAll(); }
bool Tween::IsTweening(const Object* target) { return TweenManager::Current().HasTweensOn(target); }

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (_core) _core->delay = seconds;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Zero is read as a single play. Negative counts pass through, as with the -1 used for
        // endless loops.
        _core->loops = loops == 0 ? 1 : loops;
        _core->loopType = type;
    }
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (_core) _core->relative = relative;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (_core) _core->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetTarget(const Object* target) {
    if (!_core) return *this;
    // A nonzero order means the manager already holds the core. The change then goes through the
    // manager, which is also where tweens are looked up by target.
    if (_core->managerOrder != 0)
        TweenManager::Current().Retarget(*_core, target);
    else
        _core->SetTarget(target);
    return *this;
}
// There is one slot per event, so a second call replaces the earlier function instead of adding to
// it.
Tween& Tween::OnStart(std::function<void()> fn) {
    if (_core) _core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (_core) _core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (_core) _core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (_core) _core->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (_core) _core->onKill = std::move(fn);
    return *this;
}

// The active check comes first because forcing completion may write through the setter, and the
// target could already be gone. Completion precedes the mark so that the end value is applied
// while the tween is still alive.
void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) _core->ForceComplete();
    _core->MarkKilled();
}
void Tween::Complete() {
    if (!IsActive()) return;
    _core->ForceComplete();
    // With auto-kill off the tween stays active after completing, and the handle can still control
    // it.
    if (_core->autoKill) _core->MarkKilled();
}
void Tween::Pause() {
    if (_core) _core->playing = false;
}
void Tween::Play() {
    if (_core) _core->playing = true;
}
// A vanished target counts as inactive even if nobody has marked the core killed yet.
bool Tween::IsActive() const { return _core && !_core->killed && !_core->TargetGone(); }
bool Tween::IsPlaying() const { return IsActive() && _core->playing && !_core->completed; }
bool Tween::IsComplete() const { return _core && _core->completed; }
// The handle shares ownership of the core, so this and Elapsed can still be read after the tween
// was killed.
float Tween::Duration() const { return _core ? _core->duration : 0.0f; }
double Tween::Elapsed() const { return _core ? _core->elapsed : 0.0; }

}  // namespace tavrill
