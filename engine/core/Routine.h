#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace tavrill {

// Awaitables for timed routines.
struct WaitForSeconds {
    float seconds;  // game time
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

using RoutineId = std::uint64_t;

// A timed routine: a coroutine owned by a component and resumed by the frame
// loop after Update. Start it with Component::StartRoutine; it runs at once up
// to its first co_await. Awaiting another Routine runs it as a child and
// resumes the parent when the child is done.
class Routine {
public:
    enum class WakeKind { Frame, Time, Until, While, Child };

    struct promise_type {
        WakeKind wakeKind = WakeKind::Frame;
        double wakeTime = 0.0;
        std::uint64_t wakeFrame = 0;
        std::function<bool()> condition;
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }  // nothing throws across a frame

        std::suspend_always await_transform(WaitForSeconds wait);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(WaitWhile wait);
        std::suspend_always await_transform(Routine&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    Handle Release() { return std::exchange(_handle, nullptr); }
    bool IsValid() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

}  // namespace tavrill
