/*
 * Draws the starting layout from a fixed seed and builds the wall's triangle grid, so that
 * separate worlds can be filled from equal data.
 */
#include "bench/physics/BusyPlanet.h"

#include "engine/core/Random.h"

namespace tavrill {

BusyPlanet BusyPlanet::Draw(int walkers, int zones, int arrows) {
    // Reseeding makes equal counts give equal layouts. The loops share one random sequence, so
    // another walker or an extra draw shifts everything after it.
    Random::InitState(7);
    BusyPlanet planet;
    for (int i = 0; i < walkers; ++i) planet.walkerUps.push_back(Random::OnUnitSphere());
    for (int i = 0; i < zones; ++i) {
        const glm::vec3 start = Random::OnUnitSphere() * (kPlanetRadius + kZoneLift);
        const glm::vec3 axis = Random::OnUnitSphere();
        planet.zones.push_back({axis, start, Random::Range(0.1f, 0.5f)});
    }
    for (int i = 0; i < arrows; ++i)
        planet.arrowStarts.emplace_back(30.0f + Random::Range(0.0f, 2.0f), Random::Range(-9.0f, 9.0f),
                                        Random::Range(-9.0f, 9.0f));
    return planet;
}

void BusyPlanet::WallMesh(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices) {
    for (int y = 0; y <= kWallCells; ++y)
        for (int z = 0; z <= kWallCells; ++z)
            vertices.emplace_back(kWallX, -kWallCells / 2.0f + y, -kWallCells / 2.0f + z);
    for (int y = 0; y < kWallCells; ++y)
        for (int z = 0; z < kWallCells; ++z) {
            // Each row holds 21 vertices, one more than its cells. Cell y = 1, z = 2 gives i = 23
            // and the triangles 23, 24, 44 and 24, 45, 44.
            const auto i = static_cast<std::uint32_t>(y * (kWallCells + 1) + z);
            indices.insert(indices.end(),
                           {i, i + 1, i + kWallCells + 1, i + 1, i + kWallCells + 2, i + kWallCells + 1});
        }
}

}  // namespace tavrill
