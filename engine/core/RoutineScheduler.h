#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace tavrill {

class Component;
class Engine;

// Runs the timed routines of one engine: resumes each once its wait is over
// (once a frame, after Update), runs an awaited routine as a child of the one
// awaiting it, and stops a component's routines with it.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Engine& engine) : _engine(engine) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait. Once closed, the routine
    // is dropped unrun and 0 is returned.
    RoutineId Start(const Component* owner, Routine::Handle handle, RoutineId parent = 0);
    void RunDue();
    void Stop(RoutineId id);
    void StopAllOf(const Component* owner);
    // Frees the finished and stopped routines (at the end of a frame).
    void Compact();
    // The engine is ending: every routine is freed unrun and none starts again.
    void Close();
    std::size_t LiveCount() const { return _live; }

private:
    struct Entry {
        RoutineId id;
        const Component* owner;
        std::weak_ptr<bool> ownerAlive;
        Routine::Handle handle;
        RoutineId parent = 0;  // waiting for this entry's end
        bool waitingForChild = false;
        bool running = false;
        bool stopped = false;
        std::uint64_t suspendFrame = 0;
    };

    bool IsReady(const Entry& entry) const;
    void Resume(std::size_t index);
    void AfterResume(std::size_t index);
    std::vector<Entry>::iterator Find(RoutineId id);

    const Engine& _engine;
    std::vector<Entry> _routines;
    RoutineId _nextId = 0;
    std::size_t _live = 0;
    bool _closed = false;
};

}  // namespace tavrill
