#pragma once
#include <functional>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/ValueTween.h"

namespace tavrill {

class Transform;

// A handle to a tween. Copies refer to the same tween; a handle of a killed or
// finished tween stays valid and reads !IsActive(). Setters return the handle
// so a tween reads as one line: Tween::Move(t, p, 0.3f).SetEase(Ease::OutBack).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // Transform tweens (the tween dies with the transform's object).
    static Tween Move(Transform& t, const glm::vec3& end, float duration);
    static Tween LocalMove(Transform& t, const glm::vec3& end, float duration);
    static Tween Scale(Transform& t, const glm::vec3& end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    static Tween Rotate(Transform& t, const glm::vec3& endEulerDegrees, float duration);
    static Tween RotateQuaternion(Transform& t, const glm::quat& end, float duration);
    static Tween LocalRotate(Transform& t, const glm::vec3& endEulerDegrees, float duration);
    static Tween LocalRotateQuaternion(Transform& t, const glm::quat& end, float duration);
    static Tween BlendableMoveBy(Transform& t, const glm::vec3& delta, float duration);
    static Tween BlendableLocalMoveBy(Transform& t, const glm::vec3& delta, float duration);
    // Shakes the local rotation around its start and returns to it.
    static Tween ShakeRotation(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                               float randomness = 90.0f, bool fadeOut = true);
    // Pushes the local scale toward start + punch and springs back.
    static Tween PunchScale(Transform& t, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);

    // Any value by getter and setter; target (may be null) ties the tween's life to an object.
    template <class T>
    static Tween To(const Object* target, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                    float duration) {
        auto core = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), end);
        return Register(std::move(core), target, duration);
    }
    static Tween Fade(const Object* target, std::function<float()> getAlpha, std::function<void(const float&)> setAlpha,
                      float endAlpha, float duration) {
        return To<float>(target, std::move(getAlpha), std::move(setAlpha), endAlpha, duration);
    }
    // Calls fn(progress) for `duration` seconds; handy for custom curves.
    static Tween Custom(const Object* target, std::function<void(float)> fn, float duration);
    static Tween DelayedCall(float delay, std::function<void()> callback);

    // Kills every tween on target (an object or component); with complete they jump to their end first.
    static int Kill(const Object* target, bool complete = false);
    static void KillAll();
    static bool IsTweening(const Object* target);

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetRelative(bool relative = true);
    Tween& SetAutoKill(bool autoKill);
    Tween& SetTarget(const Object* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnKill(std::function<void()> fn);

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;  // one loop, without the delay
    double Elapsed() const;

    TweenCore* Core() const { return _core.get(); }
    const std::shared_ptr<TweenCore>& SharedCore() const { return _core; }

protected:
    static Tween Register(std::shared_ptr<TweenCore> core, const Object* target, float duration);
    std::shared_ptr<TweenCore> _core;
};

}  // namespace tavrill
