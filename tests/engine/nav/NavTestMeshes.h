#pragma once
// Ground meshes for the navigation tests and benchmarks: a flat grid with
// blocked cells and a subdivided sphere (or a cap of one).
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/nav/NavGraph.h"

namespace tavrill::NavTestMeshes {

struct Mesh {
    std::vector<glm::vec3> Vertices;
    std::vector<std::uint32_t> Indices;
    NavMeshSource Source() const { return NavMeshSource{Vertices, Indices}; }
    int Triangles() const { return static_cast<int>(Indices.size() / 3); }
};

// cellsX by cellsZ square cells of `cell` metres from the origin, two
// triangles each, except where blocked(x, z). Every triangle has its own
// vertices, so the graph has to weld them.
inline Mesh FlatGrid(int cellsX, int cellsZ, float cell, const std::function<bool(int, int)>& blocked = {}) {
    Mesh mesh;
    auto add = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        for (const glm::vec3& v : {a, b, c}) {
            mesh.Indices.push_back(static_cast<std::uint32_t>(mesh.Vertices.size()));
            mesh.Vertices.push_back(v);
        }
    };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            if (blocked && blocked(x, z)) continue;
            glm::vec3 v00(x * cell, 0, z * cell), v10((x + 1) * cell, 0, z * cell);
            glm::vec3 v01(x * cell, 0, (z + 1) * cell), v11((x + 1) * cell, 0, (z + 1) * cell);
            add(v00, v01, v11);  // clockwise seen from above
            add(v00, v11, v10);
        }
    return mesh;
}

// A size x size grid of 1 m cells folded up by `degrees` along z = size / 2:
// two flat halves meeting at a crease.
inline Mesh Folded(int size, float degrees) {
    Mesh mesh = FlatGrid(size, size, 1.0f);
    const float half = 0.5f * size, angle = degrees * 3.14159265f / 180.0f;
    for (glm::vec3& v : mesh.Vertices)
        if (v.z > half) v = glm::vec3(v.x, (v.z - half) * std::sin(angle), half + (v.z - half) * std::cos(angle));
    return mesh;
}

// Where a point of Folded(size, degrees) lies once the sheet is laid flat again.
inline glm::vec3 Unfolded(int size, const glm::vec3& p) {
    const float half = 0.5f * size;
    if (p.z <= half + 1e-6f && std::abs(p.y) < 1e-6f) return p;
    return glm::vec3(p.x, 0.0f, half + glm::length(glm::vec2(p.y, p.z - half)));
}

// Sphere of `radius` round the origin, an icosahedron subdivided `levels`
// times (20 * 4^levels triangles), facing outwards. With capDegrees < 180
// only the triangles within that angle of +Y are kept.
inline Mesh Sphere(float radius, int levels, float capDegrees = 180.0f) {
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<glm::vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : v) p = glm::normalize(p);
    std::vector<std::uint32_t> f = {0, 11, 5,  0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11,
                                    4, 11, 10, 2, 10, 7, 6, 7, 1, 8, 3,  9,  4, 3,  4,  2, 3, 2, 6, 3,
                                    6, 8,  3,  8, 9,  4, 9, 5, 2, 4, 11, 6,  2, 10, 8,  6, 7, 9, 8, 1};
    for (int level = 0; level < levels; ++level) {
        std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> mid;
        auto middle = [&](std::uint32_t a, std::uint32_t b) {
            auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            v.push_back(glm::normalize(v[a] + v[b]));
            return mid[key] = static_cast<std::uint32_t>(v.size() - 1);
        };
        std::vector<std::uint32_t> next;
        for (std::size_t i = 0; i < f.size(); i += 3) {
            std::uint32_t a = f[i], b = f[i + 1], c = f[i + 2];
            std::uint32_t ab = middle(a, b), bc = middle(b, c), ca = middle(c, a);
            next.insert(next.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
        }
        f.swap(next);
    }
    Mesh mesh;
    for (auto& p : v) mesh.Vertices.push_back(p * radius);
    const float minCos = std::cos(capDegrees * 3.14159265f / 180.0f);
    for (std::size_t i = 0; i < f.size(); i += 3) {
        glm::vec3 a = v[f[i]], b = v[f[i + 1]], c = v[f[i + 2]];
        glm::vec3 centre = glm::normalize(a + b + c);
        if (capDegrees < 180.0f && centre.y < minCos) continue;
        bool outward = glm::dot(glm::cross(b - a, c - a), centre) > 0.0f;
        mesh.Indices.insert(mesh.Indices.end(), {f[i], outward ? f[i + 1] : f[i + 2], outward ? f[i + 2] : f[i + 1]});
    }
    return mesh;
}

// Length of the path through the corridor's node centres, from start to goal.
inline float CentreToCentreLength(const NavGraph& graph, const std::vector<std::int32_t>& nodes, const glm::vec3& start,
                                  const glm::vec3& goal) {
    glm::vec3 at = start;
    float length = 0.0f;
    for (std::int32_t n : nodes) {
        length += glm::distance(at, graph.Node(n).Centroid);
        at = graph.Node(n).Centroid;
    }
    return length + glm::distance(at, goal);
}

}  // namespace tavrill::NavTestMeshes
