#pragma once
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace tavrill {

class GameObject;

// A rock standing in an arena: where it is, seen from the arena's centre, and how wide.
struct ArenaObstacle {
    float Bearing = 0.0f;   // degrees about the arena's up, from its local +Z
    float Distance = 0.0f;  // degrees of arc from the arena's centre
    float Radius = 1.0f;    // metres
};

// The ground of an arena, built when it is created from its parameters: a
// cap of the planet round the object's local +Y, a ring of walls at its rim
// with openings for the gates, and obstacles. The walkable mesh (the ground
// without the obstacles' footprints) goes to the arena's dungeon. The object
// sits at the planet's centre, turned so that +Y points at the arena.
class ArenaGround : public Component {
public:
    float SphereRadius = 19.5f;  // the walking sphere
    float AngularSize = 14.0f;   // degrees from the centre to the walls
    float Height = 0.03f;        // the floor above the walking sphere
    float WallHeight = 1.5f;
    float WallThickness = 0.5f;  // metres
    int WallSegments = 24;
    std::vector<float> Openings;  // bearings (degrees) of the gaps left for gates
    float OpeningWidth = 20.0f;   // degrees of bearing each gap spans
    std::vector<ArenaObstacle> Obstacles;
    glm::vec4 Color{0.52f, 0.47f, 0.4f, 1.0f};
    glm::vec4 WallColor{0.4f, 0.36f, 0.34f, 1.0f};

    void Awake() override;

    // A point on the floor at a bearing and an arc from the centre, in this object's space.
    glm::vec3 FloorPoint(float bearing, float distance) const;

private:
    void BuildFloor();
    void BuildWalls();
    void BuildObstacles();
    bool InOpening(float bearing) const;
    GameObject& AddPart(const char* name, const glm::vec3& at, const glm::vec3& size, const glm::vec4& color);
};

}  // namespace tavrill
