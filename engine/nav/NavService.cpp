/*
 * Keeps navigation graphs in numbered slots and answers path queries against them. A query is
 * snapped to the closest node of its allowed graphs, searched into a corridor, and the funnel
 * turns that corridor into points. Immediate and queued queries go through the same search,
 * corridor and funnel members, so one search ends before the next begins. The constructor
 * registers the frame-start system that drains the queue, and the destructor takes it out again.
 */
#include "engine/nav/NavService.h"

#include <cassert>
#include <limits>

namespace tavrill {

NavService::NavService() : _engine(&Engine::Current()) {
    _system = _engine->AddSystem(
        Stage::FrameStart, [this] { RunQueued(); }, kStageOrder);
}

NavService::~NavService() { _engine->RemoveSystem(_system); }

int NavService::AddGraph(NavGraph graph) {
    // Takes the lowest free slot, so the other graphs keep their indexes: with 0 and 2 in use, the
    // next graph gets 1.
    int index = 0;
    while (index < GraphSlots() && _graphs[index]) ++index;
    assert(index < kMaxGraphs && "NavService::AddGraph: at most 32 graphs; remove unused ones with RemoveGraph");
    if (index == GraphSlots()) _graphs.emplace_back();
    _graphs[index] = std::make_unique<NavGraph>(std::move(graph));
    return index;
}

void NavService::RemoveGraph(int index) {
    if (index >= 0 && index < GraphSlots()) _graphs[index].reset();
}

const NavGraph* NavService::Graph(int index) const {
    return index >= 0 && index < GraphSlots() ? _graphs[index].get() : nullptr;
}

NavNodeRef NavService::ClosestNode(const glm::vec3& p, std::uint32_t graphMask) const {
    NavNodeRef best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int g = 0; g < GraphSlots(); ++g) {
        if (!_graphs[g] || !(graphMask & (1u << g))) continue;
        glm::vec3 point;
        int node = _graphs[g]->ClosestNode(p, point);
        float distance = glm::distance(point, p);
        // On equal distances the lower graph index wins.
        if (node >= 0 && distance < bestDistance) {
            bestDistance = distance;
            best = NavNodeRef{g, node, point};
        }
    }
    return best;
}

NavPathStatus NavService::FindPath(const NavQuery& query, NavPath& path) {
    ++_searchCount;
    path.Points.clear();
    path.Nodes.clear();
    path.ExpandedNodes = 0;
    path.Status = NavPathStatus::Failed;
    NavNodeRef start = ClosestNode(query.Start, query.GraphMask);
    path.Graph = start.Graph;
    if (!start.Valid()) return path.Status;
    const NavGraph& graph = *_graphs[start.Graph];
    glm::vec3 goalPoint;
    // The goal is looked up only in the start's graph, so a path never crosses from one graph to
    // another.
    int goal = graph.ClosestNode(query.Goal, goalPoint);

    NavSearchOptions options = _options;
    if (query.MaxExpandedNodes > 0) options.MaxExpandedNodes = query.MaxExpandedNodes;
    NavSearchOutcome outcome = _search.Run(graph, start.Node, start.Point, goal, goalPoint, options, _corridor);
    path.ExpandedNodes = _search.LastExpandedCount();
    path.Status = NavPathStatus::Complete;
    if (outcome == NavSearchOutcome::Partial) {
        path.Status = NavPathStatus::Partial;
        // The corridor stops short of the goal node, so its end point becomes the spot on the last
        // node closest to the requested goal.
        _corridor.EndPoint = graph.ClosestPointOnNode(_corridor.EndNode, query.Goal);
    }
    _funnel.Run(graph, _corridor, query.SplitAtPortals, path.Points, path.Nodes);
    return path.Status;
}

NavRequestId NavService::QueuePath(const NavQuery& query, PathCallback done) {
    assert(done && "NavService::QueuePath: pass a callback that takes the path");
    _queue.push_back(Request{++_nextId, query, std::move(done)});
    return _nextId;
}

void NavService::CancelPath(NavRequestId id) {
    std::erase_if(_queue, [id](const Request& r) { return r.id == id; });
}

void NavService::RunQueued() {
    // Requests queued by a callback wait for the next frame.
    _running.swap(_queue);
    for (Request& request : _running) {
        (void)FindPath(request.query, _queuedPath);
        // The next request overwrites this path, so a callback copies what it wants to keep.
        request.done(_queuedPath);
    }
    _running.clear();
}

}  // namespace tavrill
