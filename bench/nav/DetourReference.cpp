/*
 * Turns a triangle mesh into a Detour navmesh through Recast's voxel pipeline, then answers
 * point-to-point queries with a path length. Build must succeed once before Query, which uses the
 * mesh and query object that Build leaves in the shared state. Query also writes its corridor and
 * corner points into buffers there, so one instance serves one query at a time.
 */
#include "bench/nav/DetourReference.h"

#include <cmath>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>

namespace tavrill {

namespace {
// Bounds both the corridor and the straight path's corners; a longer result is cut off at this
// many entries.
constexpr int kMaxPolys = 512;
}

// Owns both Detour objects. The query keeps a pointer to the mesh, so it is freed first.
struct DetourReference::State {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    dtPolyRef corridor[kMaxPolys];
    float straight[kMaxPolys * 3];
    ~State() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

DetourReference::DetourReference() : _state(std::make_unique<State>()) {}
// Defined here because the unique_ptr's deleter needs the complete State, which the header only
// declares.
DetourReference::~DetourReference() = default;
int DetourReference::PolygonCount() const { return _state->polygons; }

// The usual Recast settings (0.3 m cells, 12 m edges, 6-gons) with no agent
// radius, so the walkable area is the mesh itself.
bool DetourReference::Build(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = 0.3f;
    cfg.ch = 0.2f;
    cfg.walkableSlopeAngle = 45.0f;
    // Recast wants heights and lengths in cells: 2.0 m / 0.2 is 10 cells of headroom, rounded up,
    // and a 0.9 m climb is 4.5, rounded down to 4.
    cfg.walkableHeight = static_cast<int>(std::ceil(2.0f / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(0.9f / cfg.ch));
    cfg.walkableRadius = 0;
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // Reads the vec3 array as packed xyz floats, so there must be at least one vertex.
    const float* verts = &vertices[0].x;
    const int nverts = static_cast<int>(vertices.size());
    std::vector<int> tris(indices.begin(), indices.end());
    const int ntris = static_cast<int>(tris.size() / 3);
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Flat ground has equal lower and upper y; a metre on each side gives the heightfield some
    // vertical range.
    cfg.bmin[1] -= 1.0f;
    cfg.bmax[1] += 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    // Zero is Recast's unwalkable area. The marking step below changes only triangles within the
    // slope limit, so steeper ones stay unwalkable.
    std::vector<unsigned char> areas(ntris, 0);
    bool ok = rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    if (ok) {
        rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris.data(), ntris, areas.data());
        ok = rcRasterizeTriangles(&ctx, verts, nverts, tris.data(), areas.data(), ntris, *hf, cfg.walkableClimb);
    }
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
        // Each step consumes the one before it, and the chain stops at the first failure with ok
        // false, so the frees below run on either outcome.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf) &&
             rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours) &&
             rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (ok) {
        // Detour's default filter passes only polygons with some flag bit set; with flags left at
        // zero, queries would find no ground.
        for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = 1;
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        // These three are in metres, unlike the cell counts in cfg.
        params.walkableHeight = 2.0f;
        params.walkableRadius = 0.0f;
        params.walkableClimb = 0.9f;
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        _state->polygons = pmesh->npolys;
        ok = dtCreateNavMeshData(&params, &data, &dataSize);
    }
    // The tile data is a separate buffer that copied what it needs, so the Recast stages can go
    // now.
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(contours);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    if (!ok) return false;
    _state->mesh = dtAllocNavMesh();
    // With this flag the initialised mesh owns the data buffer and frees it with itself.
    if (dtStatusFailed(_state->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) return false;
    _state->query = dtAllocNavMeshQuery();
    return !dtStatusFailed(_state->query->init(_state->mesh, 4096));
}

float DetourReference::Query(const glm::vec3& start, const glm::vec3& goal) {
    State& s = *_state;
    // Half-sizes of the search box: a polygon is looked for within 2 m sideways and 4 m up or down
    // of the point.
    const float extents[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef startRef = 0, goalRef = 0;
    float startPos[3], goalPos[3];
    s.query->findNearestPoly(&start.x, extents, &s.filter, &startRef, startPos);
    s.query->findNearestPoly(&goal.x, extents, &s.filter, &goalRef, goalPos);
    if (!startRef || !goalRef) return -1.0f;
    int count = 0;
    s.query->findPath(startRef, goalRef, startPos, goalPos, &s.filter, s.corridor, &count, kMaxPolys);
    if (count == 0) return -1.0f;
    float endPos[3] = {goalPos[0], goalPos[1], goalPos[2]};
    // An unreachable goal or a full corridor leaves the last polygon short of the goal's. The path
    // then ends at that polygon's nearest point to the goal, and the length returned is that of
    // the partial path.
    if (s.corridor[count - 1] != goalRef) s.query->closestPointOnPoly(s.corridor[count - 1], goalPos, endPos, nullptr);
    int points = 0;
    s.query->findStraightPath(startPos, endPos, s.corridor, count, s.straight, nullptr, nullptr, &points, kMaxPolys);
    float length = 0.0f;
    for (int i = 1; i < points; ++i)
        length += glm::distance(glm::vec3(s.straight[3 * i - 3], s.straight[3 * i - 2], s.straight[3 * i - 1]),
                                glm::vec3(s.straight[3 * i], s.straight[3 * i + 1], s.straight[3 * i + 2]));
    return length;
}

}  // namespace tavrill
