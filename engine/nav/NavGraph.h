#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavNodeGrid.h"
#include "engine/nav/NavRegions.h"

namespace tavrill {

// A triangle mesh to walk on, as authored: local vertices and a transform
// that places them in the world. Clockwise triangles seen from above (the
// engine's front-face winding) get an upward normal.
struct NavMeshSource {
    std::span<const glm::vec3> Vertices;
    std::span<const std::uint32_t> Indices;  // three per triangle
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    float WeldTolerance = 1e-3f;  // world metres: closer vertices become one
};

// One walkable triangle of a graph.
struct NavNode {
    std::array<std::uint32_t, 3> Vertices{};  // into NavGraph::Vertices()
    // Node across edge k (Vertices[k] to Vertices[(k + 1) % 3]); -1 on a border.
    std::array<std::int32_t, 3> Neighbours{-1, -1, -1};
    glm::vec3 Centroid{0.0f};
    glm::vec3 Normal{0.0f, 1.0f, 0.0f};
    float Area = 0.0f;
};

// What Build made of a mesh; bad triangles are skipped, not fatal.
struct NavBuildReport {
    int Nodes = 0;
    int SkippedTriangles = 0;  // out-of-range indices or no area
    int NonManifoldEdges = 0;  // edges shared by more than two triangles: left unconnected
    bool Ok() const { return Nodes > 0; }
};

// Navigation graph of a mesh: one node per triangle, connected across shared
// edges, with a spatial grid for finding the node under a point.
class NavGraph {
public:
    // Replaces the graph with one built from source. On a report that is not
    // Ok the graph is empty and every search on it fails.
    [[nodiscard]] NavBuildReport Build(const NavMeshSource& source);

    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    const NavNode& Node(int index) const { return _nodes[index]; }
    std::span<const NavNode> Nodes() const { return _nodes; }
    std::span<const glm::vec3> Vertices() const { return _vertices; }
    const glm::vec3& Corner(int node, int k) const { return _vertices[_nodes[node].Vertices[k]]; }

    // Node nearest to p (the one under it on the mesh) and the nearest point
    // on its triangle; -1 on an empty graph.
    int ClosestNode(const glm::vec3& p, glm::vec3& closestPoint) const { return _grid.Closest(p, closestPoint); }
    glm::vec3 ClosestPointOnNode(int node, const glm::vec3& p) const;
    // Uniformly distributed point on the node's triangle, from the game's Random.
    glm::vec3 RandomPointOnSurface(int node) const;
    // Edge slot of `node` that leads to `neighbour`, or -1.
    int LinkSlot(int node, int neighbour) const;

    // Flat convex groups of the nodes, which the search walks.
    const NavRegions& Regions() const { return _regions; }

private:
    void Clear();
    void WeldVertices(const NavMeshSource& source, std::vector<std::uint32_t>& remap);
    void AddTriangles(const NavMeshSource& source, const std::vector<std::uint32_t>& remap, NavBuildReport& report);
    void ConnectEdges(NavBuildReport& report);
    void BuildGrid();

    std::vector<glm::vec3> _vertices;
    std::vector<NavNode> _nodes;
    NavNodeGrid _grid;
    NavRegions _regions;
};

}  // namespace tavrill
