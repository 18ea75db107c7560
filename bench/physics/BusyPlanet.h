#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace tavrill {

// The busy planet both sides of the physics benchmark build: its sizes, and
// where every walker, zone and arrow starts (drawn once, shared by both).
struct BusyPlanet {
    static constexpr float kPlanetRadius = 20.0f;
    static constexpr float kWalkerRadius = 0.4f;
    static constexpr float kWalkerHeight = 1.8f;  // with the caps
    static constexpr float kWalkerLift = 1.2f;
    static constexpr float kWalkerDrag = 1.0f;
    static constexpr float kPull = 9.8f;
    static constexpr float kWalk = 0.05f;
    static constexpr float kZoneRadius = 1.0f;
    static constexpr float kZoneLift = 1.0f;
    static constexpr float kArrowRadius = 0.1f;
    static constexpr float kArrowSpeed = 60.0f;
    static constexpr float kWallX = 40.0f;
    static constexpr int kWallCells = 20;
    static constexpr int kArrowMaxSteps = 40;

    struct Zone {
        glm::vec3 axis;
        glm::vec3 start;
        float speed;  // radians per second
    };
    std::vector<glm::vec3> walkerUps;
    std::vector<Zone> zones;
    std::vector<glm::vec3> arrowStarts;

    static BusyPlanet Draw(int walkers, int zones, int arrows);
    // The wall the arrows hit: a square grid of triangles in the plane x = kWallX.
    static void WallMesh(std::vector<glm::vec3>& vertices, std::vector<std::uint32_t>& indices);
    // Whether an arrow goes back to its start; counts the steps of one in flight.
    static bool ArrowIsDone(const glm::vec3& position, int& steps) {
        return position.x > kWallX + 0.5f || position.x < 25.0f || ++steps > kArrowMaxSteps;
    }
};

}  // namespace tavrill
