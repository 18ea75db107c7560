#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavFunnel.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavPath.h"
#include "engine/nav/NavSearch.h"

namespace tavrill {

struct NavNodeRef {
    int Graph = -1;
    int Node = -1;
    glm::vec3 Point{0.0f};  // nearest point on the node to the looked-up position
    bool Valid() const { return Node >= 0; }
};

using NavRequestId = std::uint64_t;

// The engine's navigation: several graphs (one per arena or dungeon, each
// with an index a search mask refers to), immediate searches, and queued
// searches that run at the start of the next frame.
class NavService : public EngineService {
public:
    static constexpr int kMaxGraphs = 32;
    static constexpr int kStageOrder = 100;  // in FrameStart, after input

    NavService();
    ~NavService() override;

    // Takes the graph and returns its index (a free one below kMaxGraphs).
    int AddGraph(NavGraph graph);
    void RemoveGraph(int index);
    const NavGraph* Graph(int index) const;
    int GraphSlots() const { return static_cast<int>(_graphs.size()); }

    NavNodeRef ClosestNode(const glm::vec3& p, std::uint32_t graphMask = kAllNavGraphs) const;

    // Searches now. The returned status is also in path.Status.
    NavPathStatus FindPath(const NavQuery& query, NavPath& path);

    // Searches in the next frame's FrameStart and hands the path to done
    // there. Several requests run in the order they were queued.
    using PathCallback = std::function<void(const NavPath&)>;
    NavRequestId QueuePath(const NavQuery& query, PathCallback done);
    void CancelPath(NavRequestId id);
    int QueuedCount() const { return static_cast<int>(_queue.size()); }
    void RunQueued();

    NavSearchOptions& DefaultOptions() { return _options; }
    // Searches run so far, immediate and queued (for benchmarks and reports).
    std::uint64_t SearchCount() const { return _searchCount; }

private:
    std::uint64_t _searchCount = 0;
    struct Request {
        NavRequestId id;
        NavQuery query;
        PathCallback done;
    };

    Engine* _engine;
    Engine::SystemId _system;
    std::vector<std::unique_ptr<NavGraph>> _graphs;
    std::vector<Request> _queue;
    std::vector<Request> _running;  // this frame's batch; kept to reuse its storage
    NavRequestId _nextId = 0;
    NavSearchOptions _options;
    NavSearch _search;
    NavCorridor _corridor;
    NavFunnel _funnel;
    NavPath _queuedPath;
};

}  // namespace tavrill
