#pragma once
#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/math/MathUtil.h"
#include "engine/tween/TweenCore.h"

namespace tavrill {

template <class T>
T TweenLerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
template <>
inline int TweenLerp<int>(const int& a, const int& b, float t) {
    return static_cast<int>(std::lround(a + (b - a) * static_cast<double>(t)));
}
template <>
inline glm::quat TweenLerp<glm::quat>(const glm::quat& a, const glm::quat& b, float t) {
    return Math::SlerpUnclamped(a, b, t);
}

// Drives one value from its current value (read when the tween starts, after
// its delay) to an end value through a getter and a setter.
template <class T>
class ValueTween : public TweenCore {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end)
        : _getter(std::move(getter)), _setter(std::move(setter)), _endParam(end) {}

    // Blendable tweens add their change since the last step to the current
    // value, so several of them can move the same property at once.
    bool blendable = false;

protected:
    void CaptureStart() override {
        _start = _getter();
        _end = relative || blendable ? Add(_start, _endParam) : _endParam;
        _lastApplied = _start;
    }
    void Apply(float progress, int loopIndex) override {
        T value = TweenLerp(_start, _end, progress);
        if (loopIndex > 0) value = Incremented(value, loopIndex);
        if (blendable) {
            _setter(Add(_getter(), Sub(value, _lastApplied)));
            _lastApplied = value;
        } else {
            _setter(value);
        }
    }

private:
    static T Add(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, glm::quat>)
            return b * a;
        else
            return a + b;
    }
    static T Sub(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, glm::quat>)
            return a * glm::inverse(b);
        else
            return a - b;
    }
    T Incremented(const T& value, int loopIndex) const {
        if constexpr (std::is_same_v<T, glm::quat>) {
            T step = _end * glm::inverse(_start), total = value;
            for (int i = 0; i < loopIndex; ++i) total = step * total;
            return total;
        } else {
            return value + (_end - _start) * static_cast<float>(loopIndex);
        }
    }

    std::function<T()> _getter;
    std::function<void(const T&)> _setter;
    T _endParam;
    T _start{};
    T _end{};
    T _lastApplied{};
};

template <>
inline int ValueTween<int>::Incremented(const int& value, int loopIndex) const {
    return value + (_end - _start) * loopIndex;
}

// A progress-driven tween: calls fn with the eased progress each step. Shakes
// and punches use it with their own offset curves.
class FunctionTween : public TweenCore {
public:
    FunctionTween(std::function<void()> capture, std::function<void(float)> apply)
        : _capture(std::move(capture)), _apply(std::move(apply)) {}

protected:
    void CaptureStart() override {
        if (_capture) _capture();
    }
    void Apply(float progress, int) override { _apply(progress); }

private:
    std::function<void()> _capture;
    std::function<void(float)> _apply;
};

}  // namespace tavrill
