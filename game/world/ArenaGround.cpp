/*
 * Builds an arena on a spherical cap when it wakes: a drawn floor, a walkable mesh with holes for
 * the obstacles, a ground collider, a ring of walls with openings, and the obstacle boxes.
 * FloorPoint turns a bearing and an angular distance into a place on the sphere, and walls,
 * obstacles and floor holes all use it, so they line up. Positions are local to this object, which
 * sits at the sphere's centre.
 */
#include "game/world/ArenaGround.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/Util.h"
#include "game/world/BaseDungeon.h"
#include "game/world/PropModel.h"

namespace tavrill {

namespace {
constexpr float kProbeDepth = 0.05f;  // the dungeon-ground collider just under the walking sphere
}

void ArenaGround::Awake() {
    BuildFloor();
    BuildWalls();
    BuildObstacles();
}

glm::vec3 ArenaGround::FloorPoint(float bearing, float distance) const {
    // Distance is the angle from the top of the sphere, and bearing turns from +z towards +x. With
    // radius 10, distance 0 gives (0, 10, 0), while bearing 90 and distance 90 give (10, 0, 0).
    const float b = glm::radians(bearing), d = glm::radians(distance);
    return glm::vec3(std::sin(d) * std::sin(b), std::cos(d), std::sin(d) * std::cos(b)) * SphereRadius;
}

void ArenaGround::BuildFloor() {
    CapPatchDesc desc;
    desc.angularRadius = glm::radians(AngularSize);
    desc.sphereRadius = SphereRadius;
    desc.height = Height;
    desc.rings = 8;
    desc.segments = 32;
    desc.color = Color;
    desc.colorNoise = 0.06f;
    MeshRenderer* renderer = GetGameObject()->AddComponent<MeshRenderer>();
    renderer->SetMesh(std::make_shared<Mesh>(MeshGenerator::CapPatch(desc)));
    renderer->SetCastsShadows(false);

    // The walkable mesh: the walking sphere less the obstacles' footprints.
    desc.height = 0.0f;
    // The same description is used again for each mesh, so only the fields set in between differ.
    Mesh walk = MeshGenerator::CapPatch(desc);
    auto blocked = [this](const glm::vec3& p) {
        for (const ArenaObstacle& o : Obstacles)
            if (glm::distance(p, FloorPoint(o.Bearing, o.Distance)) < o.Radius) return true;
        return false;
    };
    std::vector<std::uint32_t> kept;
    for (std::size_t i = 0; i + 2 < walk.indices.size(); i += 3) {
        const glm::vec3 centroid =
            (walk.vertices[walk.indices[i]].position + walk.vertices[walk.indices[i + 1]].position +
             walk.vertices[walk.indices[i + 2]].position) /
            3.0f;
        // A triangle is dropped whole when its centroid lies inside an obstacle, so the holes
        // follow triangle edges and not exact circles. The vertices stay, which keeps the
        // remaining indices valid.
        if (!blocked(centroid)) kept.insert(kept.end(), walk.indices.begin() + i, walk.indices.begin() + i + 3);
    }
    walk.indices = std::move(kept);
    if (BaseDungeon* dungeon = GetGameObject()->GetComponent<BaseDungeon>())
        dungeon->Mesh = std::make_shared<Mesh>(walk);

    // The hero samples its chase point on this collider.
    desc.height = -kProbeDepth;
    // The collider gets a coarser grid than the drawn floor.
    desc.rings = 4;
    desc.segments = 16;
    Mesh probe = MeshGenerator::CapPatch(desc);
    std::vector<glm::vec3> vertices;
    vertices.reserve(probe.vertices.size());
    for (const MeshVertex& v : probe.vertices) vertices.push_back(v.position);
    GameObject* ground = GameObject::Create("DungeonGround");
    ground->SetLayer(Layers::DungeonGround);
    ground->GetTransform().SetParent(&GetTransform(), false);
    ground->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(probe.indices));
}

bool ArenaGround::InOpening(float bearing) const {
    for (float opening : Openings) {
        // The remainder brings the difference into -180 to 180, so openings work across north:
        // bearing 355 and opening 5 differ by 350, which becomes -10.
        const float off = std::remainder(bearing - opening, 360.0f);
        if (std::abs(off) < 0.5f * OpeningWidth) return true;
    }
    return false;
}

void ArenaGround::BuildWalls() {
    // The max avoids a division by zero; with no segments the loop below builds nothing.
    const float step = 360.0f / static_cast<float>(std::max(1, WallSegments));
    // The chord of one segment on the rim circle, whose radius is SphereRadius * sin(AngularSize).
    // Radius 10, size 30 and 12 segments give 2 * 10 * 0.5 * sin(15), about 2.59.
    const float length =
        2.0f * SphereRadius * std::sin(glm::radians(AngularSize)) * std::sin(glm::radians(step * 0.5f));
    for (int i = 0; i < WallSegments; ++i) {
        // The middle of the segment: 12 segments stand at 15, 45, 75 and so on.
        const float bearing = (static_cast<float>(i) + 0.5f) * step;
        if (InOpening(bearing)) continue;
        const glm::vec3 foot = FloorPoint(bearing, AngularSize);
        // The extra five percent of length makes neighbouring walls overlap at the corners.
        GameObject& wall = AddPart("Wall", foot, glm::vec3(length * 1.05f, WallHeight, WallThickness), WallColor);
        // Upright at its foot, its length along the rim.
        const glm::vec3 up = glm::normalize(foot);
        // A point one degree further out gives the outward direction, which is then negated. The
        // next line takes out its part along up, so the wall doesn't lean.
        const glm::vec3 inward = glm::normalize(-(FloorPoint(bearing, AngularSize + 1.0f) - foot));
        wall.GetTransform().SetLocalRotation(Math::LookRotation(inward - up * glm::dot(inward, up), up));
    }
}

void ArenaGround::BuildObstacles() {
    for (const ArenaObstacle& o : Obstacles) {
        const glm::vec3 foot = FloorPoint(o.Bearing, o.Distance);
        // A radius of 2 gives a box 3.2 wide, so its faces stand 1.6 from the centre, within the
        // radius cut from the walkable mesh.
        GameObject& rock = AddPart("Obstacle", foot, glm::vec3(o.Radius * 1.6f, 1.2f, o.Radius * 1.6f), WallColor);
        rock.GetTransform().SetLocalRotation(Math::FromToRotation(glm::vec3(0, 1, 0), glm::normalize(foot)));
    }
}

// A box standing on the floor: drawn, and solid for the characters.
GameObject& ArenaGround::AddPart(const char* name, const glm::vec3& at, const glm::vec3& size, const glm::vec4& color) {
    GameObject* part = GameObject::Create(name);
    // Kept inactive until the model and collider have their values, so they don't become active
    // with defaults.
    part->SetActive(false);
    part->GetTransform().SetParent(&GetTransform(), false);
    part->GetTransform().SetLocalPosition(at);
    auto* model = part->AddComponent<PropModel>();
    model->Kind = "Box";
    model->Size = size;
    // Raised by half its height so the box stands on its foot: a height of 1.2 puts the centre at
    // 0.6. The collider below uses the same shift.
    model->Offset = glm::vec3(0.0f, 0.5f * size.y, 0.0f);
    model->Color = color;
    auto* box = part->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(glm::vec3(0.0f, 0.5f * size.y, 0.0f));
    part->SetActive(true);
    return *part;
}

}  // namespace tavrill
