/*
 * Turns a triangle mesh into a graph whose nodes are triangles linked across shared edges. Welding
 * gives coinciding corners one vertex index, triangles become nodes through that remap, and edges
 * can then be matched by index pair alone. The grid and the regions are derived from the linked
 * nodes, so they are built last. The remaining functions answer questions about single nodes and
 * expect a valid node index.
 */
#include "engine/nav/NavGraph.h"

#include <cassert>
#include <cmath>
#include <unordered_map>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavGeometry.h"

namespace tavrill {

namespace {

// Packs 21 bits per axis into one key; -1 becomes 0x1fffff. Cells 2^21 apart on an axis share a
// key, so a hit only yields candidates and the caller still has to compare distances.
std::uint64_t CellKey(const glm::ivec3& c) {
    auto part = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v) & 0x1fffffu); };
    return part(c.x) | (part(c.y) << 21) | (part(c.z) << 42);
}

// Puts the smaller index first, so both triangles on an edge get the same key whichever way they
// run along it.
std::uint64_t EdgeKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | b;
}

}  // namespace

// The regions are built from this graph, so the nodes must be emptied first.
void NavGraph::Clear() {
    _vertices.clear();
    _nodes.clear();
    _grid.Build({});
    _regions.Build(*this);
}

NavBuildReport NavGraph::Build(const NavMeshSource& source) {
    assert(source.WeldTolerance > 0.0f && "NavMeshSource::WeldTolerance must be positive");
    Clear();
    NavBuildReport report;
    std::vector<std::uint32_t> remap;
    WeldVertices(source, remap);
    AddTriangles(source, remap, report);
    ConnectEdges(report);
    BuildGrid();
    _regions.Build(*this);
    // Ok() reads this count, so it has to be set before the check below.
    report.Nodes = NodeCount();
    if (report.SkippedTriangles > 0) Log::Warning("NavGraph: skipped ", report.SkippedTriangles, " bad triangles");
    if (report.NonManifoldEdges > 0)
        Log::Warning("NavGraph: ", report.NonManifoldEdges,
                     " edges shared by more than two triangles left unconnected");
    if (!report.Ok()) Log::Error("NavGraph: mesh has no walkable triangles; searches on this graph fail");
    return report;
}

// Vertices closer than the tolerance become one, found through a hash of
// tolerance-sized cells (a match can sit in any neighbouring cell).
void NavGraph::WeldVertices(const NavMeshSource& source, std::vector<std::uint32_t>& remap) {
    const float tolerance = source.WeldTolerance;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells;
    remap.resize(source.Vertices.size());
    for (std::size_t i = 0; i < source.Vertices.size(); ++i) {
        glm::vec3 world = source.Position + source.Rotation * (source.Scale * source.Vertices[i]);
        // Floor keeps cells the same size across zero: -0.4 goes to cell -1, where a plain cast
        // would give 0.
        glm::ivec3 cell(glm::floor(world / tolerance));
        std::int64_t found = -1;
        for (int dz = -1; dz <= 1 && found < 0; ++dz)
            for (int dy = -1; dy <= 1 && found < 0; ++dy)
                for (int dx = -1; dx <= 1 && found < 0; ++dx) {
                    auto it = cells.find(CellKey(cell + glm::ivec3(dx, dy, dz)));
                    if (it == cells.end()) continue;
                    // Only kept vertices are compared, and they never move, so welding does not
                    // chain: with tolerance 1, points at 0, 0.8 and 1.6 on a line leave vertices
                    // at 0 and 1.6.
                    for (std::uint32_t v : it->second)
                        if (glm::distance(_vertices[v], world) <= tolerance) {
                            found = v;
                            break;
                        }
                }
        if (found < 0) {
            found = static_cast<std::int64_t>(_vertices.size());
            _vertices.push_back(world);
            cells[CellKey(cell)].push_back(static_cast<std::uint32_t>(found));
        }
        remap[i] = static_cast<std::uint32_t>(found);
    }
}

void NavGraph::AddTriangles(const NavMeshSource& source, const std::vector<std::uint32_t>& remap,
                            NavBuildReport& report) {
    const std::size_t triangles = source.Indices.size() / 3;
    // One or two leftover indices count as one skipped triangle: 7 indices make two triangles and
    // one skip.
    if (source.Indices.size() % 3 != 0) ++report.SkippedTriangles;
    _nodes.reserve(triangles);
    for (std::size_t t = 0; t < triangles; ++t) {
        NavNode node;
        bool valid = true;
        for (int k = 0; k < 3; ++k) {
            std::uint32_t index = source.Indices[3 * t + k];
            // Once an index is out of range the flag stays false, which also keeps remap from
            // being read past its end.
            valid = valid && index < remap.size();
            node.Vertices[k] = valid ? remap[index] : 0;
        }
        if (!valid) {
            ++report.SkippedTriangles;
            continue;
        }
        const glm::vec3 &a = _vertices[node.Vertices[0]], &b = _vertices[node.Vertices[1]],
                        &c = _vertices[node.Vertices[2]];
        glm::vec3 cross = glm::cross(b - a, c - a);
        float doubleArea = glm::length(cross);
        // Also catches triangles whose corners were welded together, and keeps the division below
        // away from zero. Skipped triangles leave no gap, so node indices can differ from source
        // triangle indices.
        if (doubleArea <= 1e-9f) {
            ++report.SkippedTriangles;
            continue;
        }
        node.Normal = cross / doubleArea;
        node.Area = 0.5f * doubleArea;
        node.Centroid = (a + b + c) / 3.0f;
        _nodes.push_back(node);
    }
}

// Remembers the first triangle side seen on each edge and links it when a second one arrives.
// Sides without a partner keep the -1 they started with, which marks a border.
void NavGraph::ConnectEdges(NavBuildReport& report) {
    struct Side {
        std::int32_t node;
        std::int32_t slot;
        int uses;
    };
    std::unordered_map<std::uint64_t, Side> edges;
    edges.reserve(_nodes.size() * 2);
    for (std::int32_t n = 0; n < NodeCount(); ++n)
        for (int k = 0; k < 3; ++k) {
            std::uint64_t key = EdgeKey(_nodes[n].Vertices[k], _nodes[n].Vertices[(k + 1) % 3]);
            auto [it, inserted] = edges.try_emplace(key, Side{n, k, 1});
            if (inserted) continue;
            Side& first = it->second;
            if (++first.uses == 2) {
                _nodes[first.node].Neighbours[first.slot] = n;
                _nodes[n].Neighbours[k] = first.node;
            } else {
                // Only the third use counts the edge and cuts it, so a fourth or fifth changes
                // nothing more. The third and later triangles were never linked here.
                if (first.uses == 3) {
                    ++report.NonManifoldEdges;
                    // The pair connected before is ambiguous too: cut it.
                    std::int32_t other = _nodes[first.node].Neighbours[first.slot];
                    // Both directions are cut, so that neither node still leads to the other.
                    if (other >= 0) {
                        _nodes[other].Neighbours[LinkSlot(other, first.node)] = -1;
                        _nodes[first.node].Neighbours[first.slot] = -1;
                    }
                }
            }
        }
}

void NavGraph::BuildGrid() {
    std::vector<glm::vec3> corners;
    corners.reserve(_nodes.size() * 3);
    // Corners go in node order, three each, so node n starts at 3n and triangle order in the grid
    // matches node indices.
    for (int n = 0; n < NodeCount(); ++n)
        for (int k = 0; k < 3; ++k) corners.push_back(Corner(n, k));
    _grid.Build(corners);
}

glm::vec3 NavGraph::ClosestPointOnNode(int node, const glm::vec3& p) const {
    return NavGeometry::ClosestPointOnTriangle(p, Corner(node, 0), Corner(node, 1), Corner(node, 2));
}

glm::vec3 NavGraph::RandomPointOnSurface(int node) const {
    // Folding the unit square onto the triangle keeps the density uniform.
    float u = Random::Value(), v = Random::Value();
    // Points past the diagonal are mirrored through the square's centre: (0.8, 0.6) becomes (0.2,
    // 0.4), whose sum is within 1 and so lies on the triangle.
    if (u + v > 1.0f) {
        u = 1.0f - u;
        v = 1.0f - v;
    }
    const glm::vec3& a = Corner(node, 0);
    return a + u * (Corner(node, 1) - a) + v * (Corner(node, 2) - a);
}

// Passing -1 as the neighbour finds the first border edge, if the node has one.
int NavGraph::LinkSlot(int node, int neighbour) const {
    for (int k = 0; k < 3; ++k)
        if (_nodes[node].Neighbours[k] == neighbour) return k;
    return -1;
}

}  // namespace tavrill
