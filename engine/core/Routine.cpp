/*
 * Turns each co_await in a routine into a wake condition stored in its promise, then suspends.
 * RoutineScheduler reads wakeKind and the field that goes with it to decide when to resume.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace tavrill {

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds wait) {
    wakeKind = WakeKind::Time;
    wakeTime = Engine::Current().Now() + static_cast<double>(wait.seconds);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wakeKind = WakeKind::Frame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    wakeKind = WakeKind::Until;
    condition = std::move(wait.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile wait) {
    wakeKind = WakeKind::While;
    condition = std::move(wait.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& routine) {
    wakeKind = WakeKind::Child;
    // Release empties the awaited Routine, whose destructor would otherwise destroy a frame the
    // scheduler has taken over.
    child = routine.Release();
    return {};
}

}  // namespace tavrill
