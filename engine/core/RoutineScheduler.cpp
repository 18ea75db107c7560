#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace tavrill {
namespace {
// Waits are authored in float seconds; allow for float rounding of the wait.
constexpr double kWaitEpsilon = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() { Close(); }

RoutineId RoutineScheduler::Start(const Component* owner, Routine::Handle handle, RoutineId parent) {
    if (_closed) {
        handle.destroy();
        return 0;
    }
    Entry entry;
    const RoutineId id = ++_nextId;
    entry.id = id;
    entry.owner = owner;
    entry.ownerAlive = owner->AliveToken();
    entry.handle = handle;
    entry.parent = parent;
    _routines.push_back(std::move(entry));
    ++_live;
    Resume(_routines.size() - 1);
    return id;  // the first run may have started other routines (a child) with later ids
}

std::vector<RoutineScheduler::Entry>::iterator RoutineScheduler::Find(RoutineId id) {
    return std::find_if(_routines.begin(), _routines.end(), [&](const Entry& e) { return e.id == id; });
}

bool RoutineScheduler::IsReady(const Entry& e) const {
    if (e.stopped || e.waitingForChild || e.running || !e.handle) return false;
    if (e.suspendFrame >= _engine.FrameCount()) return false;  // every wait lasts at least to the next frame
    auto& p = e.handle.promise();
    switch (p.wakeKind) {
        case Routine::WakeKind::Frame:
            return true;
        case Routine::WakeKind::Time:
            return _engine.Now() + kWaitEpsilon >= p.wakeTime;
        case Routine::WakeKind::Until:
            return !p.condition || p.condition();
        case Routine::WakeKind::While:
            return !p.condition || !p.condition();
        case Routine::WakeKind::Child:
            return false;
    }
    return false;
}

void RoutineScheduler::Resume(std::size_t index) {
    RoutineId id = _routines[index].id;
    _routines[index].running = true;
    Routine::Handle handle = _routines[index].handle;
    handle.resume();
    // The vector may have grown during the resume; find the entry again.
    auto it = Find(id);
    it->running = false;
    it->suspendFrame = _engine.FrameCount();
    AfterResume(static_cast<std::size_t>(it - _routines.begin()));
}

void RoutineScheduler::AfterResume(std::size_t index) {
    Entry& entry = _routines[index];
    if (entry.stopped) return;
    if (entry.handle.done()) {
        RoutineId parent = entry.parent;
        entry.handle.destroy();
        entry.handle = nullptr;
        entry.stopped = true;
        --_live;
        if (parent) {
            auto it = Find(parent);
            if (it != _routines.end() && !it->stopped) {
                it->waitingForChild = false;
                Resume(static_cast<std::size_t>(it - _routines.begin()));
            }
        }
        return;
    }
    auto& promise = entry.handle.promise();
    if (promise.wakeKind == Routine::WakeKind::Child && promise.child) {
        Routine::Handle child = std::exchange(promise.child, nullptr);
        entry.waitingForChild = true;
        Start(entry.owner, child, entry.id);
    }
}

void RoutineScheduler::RunDue() {
    const std::size_t count = _routines.size();
    for (std::size_t i = 0; i < count && i < _routines.size(); ++i) {
        Entry& e = _routines[i];
        auto alive = e.ownerAlive.lock();
        if (!alive || !*alive) {
            Stop(e.id);
            continue;
        }
        if (IsReady(e)) Resume(i);
    }
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = Find(id);
    if (it == _routines.end() || it->stopped) return;
    it->stopped = true;
    --_live;
    // A child stops with its parent.
    for (auto& e : _routines)
        if (e.parent == id && !e.stopped) Stop(e.id);
    it = Find(id);
    // A routine that stops itself is destroyed once it has suspended.
    if (!it->running && it->handle) {
        it->handle.destroy();
        it->handle = nullptr;
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    std::vector<RoutineId> ids;
    for (auto& e : _routines)
        if (e.owner == owner && !e.stopped) ids.push_back(e.id);
    for (RoutineId id : ids) Stop(id);
}

void RoutineScheduler::Compact() {
    for (auto& e : _routines)
        if (e.stopped && !e.running && e.handle) {
            e.handle.destroy();
            e.handle = nullptr;
        }
    std::erase_if(_routines, [](const Entry& e) { return e.stopped && !e.running; });
}

void RoutineScheduler::Close() {
    _closed = true;
    // Freeing a frame runs its locals' destructors; take the list first so
    // that nothing they do can reach it.
    std::vector<Entry> routines = std::move(_routines);
    _routines.clear();
    _live = 0;
    for (auto& e : routines)
        if (e.handle) e.handle.destroy();
}

}  // namespace tavrill
