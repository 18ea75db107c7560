/*
 * Sorts triangles into a uniform grid and answers nearest-triangle queries from it. Build lists
 * each triangle in every cell its bounding box touches, packed into one item array with a start
 * offset per cell. Closest begins at the query point's cell and searches outward in cubic shells
 * until nothing farther out can win. Both place points through CellOf, so they agree on the cells.
 */
#include "engine/nav/NavNodeGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/nav/NavGeometry.h"

namespace tavrill {

namespace {
constexpr float kMaxCellsPerNode = 4.0f;
}

// Replaces what an earlier call built. With no full triple of corners _items stays empty, which is
// what makes Closest answer -1.
void NavNodeGrid::Build(std::span<const glm::vec3> corners) {
    _corners.assign(corners.begin(), corners.end());
    const int nodeCount = static_cast<int>(_corners.size() / 3);
    _cellStart.assign(1, 0);
    _items.clear();
    _dims = glm::ivec3(0);
    if (nodeCount == 0) return;

    _min = _max = _corners[0];
    float edgeSum = 0.0f;
    for (int n = 0; n < nodeCount; ++n) {
        const glm::vec3* c = &_corners[3 * n];
        for (int k = 0; k < 3; ++k) {
            _min = glm::min(_min, c[k]);
            _max = glm::max(_max, c[k]);
            edgeSum += glm::distance(c[k], c[(k + 1) % 3]);
        }
    }
    // About one triangle edge per cell, coarser if that makes too many cells.
    glm::vec3 extent = _max - _min;
    _cellSize = std::max(edgeSum / (3.0f * nodeCount), 1e-3f);
    for (;;) {
        // A flat axis has extent 0 and would get no cells, hence the minimum of 1. The product
        // below is taken in float, since as an int it could overflow before the cap is tested; 100
        // triangles allow 464 cells.
        _dims = glm::max(glm::ivec3(glm::ceil(extent / _cellSize)), glm::ivec3(1));
        if (float(_dims.x) * _dims.y * _dims.z <= kMaxCellsPerNode * nodeCount + 64.0f) break;
        _cellSize *= 1.25f;
    }

    const int cellCount = _dims.x * _dims.y * _dims.z;
    std::vector<std::uint32_t> counts(cellCount + 1, 0);
    auto forEachCell = [&](int n, auto&& fn) {
        const glm::vec3* c = &_corners[3 * n];
        glm::ivec3 lo = CellOf(glm::min(c[0], glm::min(c[1], c[2])));
        glm::ivec3 hi = CellOf(glm::max(c[0], glm::max(c[1], c[2])));
        for (int z = lo.z; z <= hi.z; ++z)
            for (int y = lo.y; y <= hi.y; ++y)
                for (int x = lo.x; x <= hi.x; ++x) fn(CellIndex(x, y, z));
    };
    for (int n = 0; n < nodeCount; ++n) forEachCell(n, [&](int cell) { ++counts[cell + 1]; });
    // Turns counts into offsets: cells with 2, 0 and 3 triangles give {0, 2, 0, 3}, then {0, 2, 2,
    // 5}. _cellStart keeps this copy while counts moves on as each cell's write position.
    for (int i = 0; i < cellCount; ++i) counts[i + 1] += counts[i];
    _cellStart = counts;
    _items.resize(_cellStart.back());
    for (int n = 0; n < nodeCount; ++n) forEachCell(n, [&](int cell) { _items[counts[cell]++] = n; });
}

glm::ivec3 NavNodeGrid::CellOf(const glm::vec3& p) const {
    // A point on the far face can come out one cell too high; the clamp brings it back, and puts
    // points outside the grid in a border cell.
    glm::ivec3 cell(glm::floor((p - _min) / _cellSize));
    return glm::clamp(cell, glm::ivec3(0), _dims - 1);
}

int NavNodeGrid::Closest(const glm::vec3& p, glm::vec3& closestPoint) const {
    if (_items.empty()) return -1;
    const glm::ivec3 center = CellOf(p);
    const int maxRing = std::max(_dims.x, std::max(_dims.y, _dims.z));
    int best = -1;
    float bestDist2 = std::numeric_limits<float>::max();
    for (int r = 0; r <= maxRing; ++r) {
        glm::ivec3 lo = center - r, hi = center + r;
        glm::ivec3 clo = glm::max(lo, glm::ivec3(0)), chi = glm::min(hi, _dims - 1);
        for (int z = clo.z; z <= chi.z; ++z)
            for (int y = clo.y; y <= chi.y; ++y)
                for (int x = clo.x; x <= chi.x; ++x) {
                    // Compared with the unclipped lo and hi, so a block cut off at the grid's edge
                    // doesn't visit its inner cells again.
                    bool onShell = x == lo.x || x == hi.x || y == lo.y || y == hi.y || z == lo.z || z == hi.z;
                    if (!onShell) continue;
                    int cell = CellIndex(x, y, z);
                    for (std::uint32_t i = _cellStart[cell]; i < _cellStart[cell + 1]; ++i) {
                        const glm::vec3* c = &_corners[3 * _items[i]];
                        glm::vec3 q = NavGeometry::ClosestPointOnTriangle(p, c[0], c[1], c[2]);
                        glm::vec3 d = q - p;
                        float d2 = glm::dot(d, d);
                        // Equal distances go to the lower node number, whatever order the cells
                        // are visited in.
                        if (d2 < bestDist2 || (d2 == bestDist2 && _items[i] < best)) {
                            bestDist2 = d2;
                            best = _items[i];
                            closestPoint = q;
                        }
                    }
                }
        // Every triangle not seen yet lies outside the searched block; stop
        // once the best one is nearer than the block's nearest open face.
        float gap = std::numeric_limits<float>::max();
        for (int a = 0; a < 3; ++a) {
            // Only faces with cells beyond them count. With _min 0, cell size 2 and p at 5 (cell
            // 2), ring 1 covers 2 to 8, a gap of 3 on either side.
            if (lo[a] > 0) gap = std::min(gap, p[a] - (_min[a] + lo[a] * _cellSize));
            if (hi[a] < _dims[a] - 1) gap = std::min(gap, _min[a] + (hi[a] + 1) * _cellSize - p[a]);
        }
        if (gap == std::numeric_limits<float>::max()) break;
        // Squaring would hide a negative gap and end the search too early, so the sign is tested
        // first.
        if (best >= 0 && gap >= 0.0f && bestDist2 <= gap * gap) break;
    }
    return best;
}

}  // namespace tavrill
