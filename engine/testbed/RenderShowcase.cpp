/*
 * Builds a small planet and its surroundings out of game objects: camera and sun first, then sky,
 * planet, props and a flying trail. The camera must be posed before the sky, because the stars are
 * laid out from its transform. Places on the globe are given as latitude and longitude, turned
 * into unit vectors and pushed out to the planet's radius plus a height. Land and props are placed
 * separately, so their coordinates and heights have to agree by hand. Once built, only the flyer
 * is moved by code here.
 */
#include "engine/testbed/RenderShowcase.h"

#include <array>
#include <cmath>
#include <random>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/PropMeshes.h"
#include "engine/render/SphereOccluder.h"
#include "engine/render/TrailRenderer.h"

namespace tavrill {
namespace {

using glm::vec3;
using glm::vec4;
constexpr float R = RenderShowcase::kPlanetRadius;

// Flies its object around the planet so the trail behind it shows.
class ShowcaseOrbiter : public Component {
public:
    ShowcaseOrbiter() = default;
    // The axis need not be unit length, but it must not be zero or parallel to X: Update crosses
    // it with X to find the starting point.
    ShowcaseOrbiter(float radius, float degreesPerSecond, vec3 axis)
        : _radius(radius), _speed(degreesPerSecond), _axis(glm::normalize(axis)) {}
    void Update() override {
        // Taken from the clock rather than added up per frame, so the orbit does not drift or
        // depend on frame rate. At 70 degrees per second a lap takes about 5.1 seconds.
        const float angle = static_cast<float>(Time::Now()) * _speed;
        const glm::quat spin = Math::AngleAxis(angle, _axis);
        const vec3 start = glm::normalize(glm::cross(_axis, vec3(1, 0, 0)));  // starts between camera and planet
        const vec3 position = spin * start * _radius;
        // The cross product is the direction of travel, tangent to the circle. Using the position
        // as up keeps the flyer's top turned away from the planet.
        GetTransform().SetPositionAndRotation(position, Math::LookRotation(glm::cross(_axis, position), position));
    }

private:
    float _radius = R + 1.0f;
    float _speed = 60.0f;
    vec3 _axis{0, 1, 0};
};

// Unit vector with Y as north. Longitude 0 faces -Z, the camera's side, and 90 faces +X: (0, 0)
// gives (0, 0, -1) and (0, 90) gives (1, 0, 0).
vec3 Direction(float latitudeDegrees, float longitudeDegrees) {
    const float lat = latitudeDegrees * Math::kDeg2Rad, lon = longitudeDegrees * Math::kDeg2Rad;
    return {std::cos(lat) * std::sin(lon), std::sin(lat), -std::cos(lat) * std::cos(lon)};
}

// Stands a mesh whose up is +Y on the planet. The height counts from the sea radius R, so a prop
// on land must include the land's height.
GameObject* Place(const char* name, const MeshPtr& mesh, vec3 direction, float height, float scale, float yaw) {
    GameObject* object = GameObject::Create(name);
    direction = glm::normalize(direction);
    // The yaw is applied first, around the mesh's own Y, and the result is then tilted onto the
    // surface. In the other order the yaw would swing the prop around the world's Y and tip it
    // over.
    const glm::quat standUp = Math::FromToRotation(vec3(0, 1, 0), direction);
    object->GetTransform().SetPositionAndRotation(direction * (R + height),
                                                  standUp * Math::AngleAxis(yaw, vec3(0, 1, 0)));
    object->GetTransform().SetLocalScale(vec3(scale));
    object->AddComponent<MeshRenderer>(mesh);
    return object;
}

void BuildSky(const Transform& view) {
    auto glow =
        std::make_shared<Mesh>(MeshGenerator::GradientDisc({0.55f, 0.62f, 0.95f, 0.45f}, {0.3f, 0.3f, 0.6f, 0.0f}));
    auto glowMaterial = std::make_shared<Material>(vec4(1.0f), true);
    glowMaterial->SetForceTransparent(true);  // the disc fades out in its vertex alpha
    GameObject* halo = GameObject::Create("Halo");
    // The camera stands on the -Z side, so this lies beyond the planet's centre: the planet covers
    // the middle of the disc and the rim shows around it.
    halo->GetTransform().SetPosition(vec3(0, 0, 3));
    halo->GetTransform().SetLocalScale(vec3(R * 3.4f));
    halo->AddComponent<Billboard>(glow, glowMaterial);

    auto star = std::make_shared<Mesh>(MeshGenerator::Quad());
    auto starMaterial = std::make_shared<Material>(vec4(1.0f, 0.97f, 0.85f, 1.0f), true);
    // Its own generator: the same sky every time, and the game's stream untouched.
    std::mt19937 random(2024);
    // A star takes four draws in a fixed order: x, y, size, brightness. Adding, removing or
    // swapping a draw changes the stars that follow.
    auto range = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    for (int i = 0; i < 60; ++i) {
        GameObject* s = GameObject::Create("Star");
        // Spread over the part of the sky behind the planet that the camera sees.
        const float x = range(-1.0f, 1.0f) * 22.0f, y = range(-1.0f, 1.0f) * 36.0f;
        s->GetTransform().SetPosition(view.Position() + view.Forward() * 80.0f + view.Right() * x + view.Up() * y);
        s->GetTransform().SetLocalScale(vec3(range(0.15f, 0.4f)));
        s->AddComponent<Billboard>(star, starMaterial, vec4(vec3(range(0.6f, 1.0f)), 1.0f));
    }
}

void BuildPlanet() {
    auto sea = std::make_shared<Material>(vec4(0.18f, 0.48f, 0.82f, 1.0f));
    auto seaMesh = std::make_shared<Mesh>(MeshGenerator::Icosphere(R, 3, vec4(1.0f)));
    seaMesh->JitterFaceColors(0.04f, 11);
    GameObject* planet = GameObject::Create("Sea");
    planet->AddComponent<MeshRenderer>(seaMesh, sea);
    // With R = 5 the lowest sea faces lie at about 4.98 and the occluder at 4.95, so it stays
    // beneath the surface it stands in for.
    planet->AddComponent<SphereOccluder>(R * 0.99f);  // faces of the sea sag up to 0.4% inside R

    struct Land {
        float lat, lon, radius;
        vec4 color;
    };
    const std::array<Land, 4> lands = {{{38, 0, 0.62f, {0.52f, 0.78f, 0.32f, 1}},
                                        {-50, -62, 0.42f, {0.55f, 0.78f, 0.32f, 1}},
                                        {-30, 60, 0.36f, {0.86f, 0.78f, 0.52f, 1}},
                                        {70, 150, 0.5f, {0.40f, 0.70f, 0.36f, 1}}}};
    // The lands take seeds 1 to 4 in list order, so each gets its own noise; inserting a land
    // shifts the seeds of those after it.
    std::uint32_t seed = 1;
    for (const Land& land : lands) {
        CapPatchDesc desc;
        desc.center = Direction(land.lat, land.lon);
        desc.angularRadius = land.radius;
        desc.sphereRadius = R;
        // Must equal the ground height in BuildProps, or the props float above the land or sink
        // into it.
        desc.height = 0.12f;
        desc.skirtDepth = 0.25f;
        desc.rings = 7;
        desc.segments = 36;
        desc.color = land.color;
        desc.wallColor = {0.72f, 0.58f, 0.40f, 1};
        desc.colorNoise = 0.07f;
        desc.seed = seed++;
        GameObject::Create("Land")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshGenerator::CapPatch(desc)));
    }
    CapPatchDesc arena;
    arena.center = Direction(-12, -24);
    arena.angularRadius = 0.3f;
    arena.sphereRadius = R;
    arena.height = 0.08f;
    arena.wallHeight = 0.22f;
    arena.wallThickness = 0.03f;
    arena.color = {0.78f, 0.70f, 0.58f, 1};
    arena.wallColor = {0.6f, 0.6f, 0.66f, 1};
    arena.colorNoise = 0.06f;
    arena.seed = 9;
    GameObject::Create("Arena")->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshGenerator::CapPatch(arena)));
}

// Coordinates are chosen to fall on the patches from BuildPlanet: the first ten trees stand on the
// land at (38, 0), the last three on the one at (-50, -62).
void BuildProps() {
    const float ground = 0.12f;
    std::array<MeshPtr, PropMeshes::kTreeStages> trees;
    for (int s = 0; s < PropMeshes::kTreeStages; ++s) trees[s] = std::make_shared<Mesh>(PropMeshes::Tree(s));
    const std::array<std::pair<float, float>, 13> forest = {{{52, -18},
                                                             {58, -6},
                                                             {48, -28},
                                                             {63, 8},
                                                             {45, -12},
                                                             {56, -32},
                                                             {61, 22},
                                                             {51, 12},
                                                             {67, -14},
                                                             {44, 30},
                                                             {-46, -70},
                                                             {-54, -56},
                                                             {-44, -58}}};
    // Scales cycle through 0.85, 0.97 and 1.09 while the yaw steps by 40 degrees, so copies of the
    // one shared mesh look different.
    for (std::size_t i = 0; i < forest.size(); ++i)
        Place("Tree", trees[0], Direction(forest[i].first, forest[i].second), ground, 0.85f + 0.12f * (i % 3),
              40.0f * i);
    for (int s = 1; s < PropMeshes::kTreeStages; ++s)
        Place("ChoppedTree", trees[s], Direction(27 + 2.0f * s, -30 + 5.5f * s), ground, 0.9f, 20.0f * s);

    auto rock = std::make_shared<Mesh>(PropMeshes::Rock(3));
    auto gold = std::make_shared<Mesh>(PropMeshes::GoldRock(5));
    Place("Rock", rock, Direction(47, 22), ground, 0.9f, 10);
    Place("Rock", rock, Direction(-50, -48), ground, 0.7f, 70);
    Place("GoldRock", gold, Direction(36, 30), ground, 0.9f, -30);
    Place("GoldRock", gold, Direction(-28, 52), ground, 0.8f, 10);

    Place("Building", std::make_shared<Mesh>(PropMeshes::Building()), Direction(39, -6), ground, 1.0f, 15);
    Place("Gate", std::make_shared<Mesh>(PropMeshes::Gate()), Direction(17, 4), ground, 0.8f, 0);
    GameObject* chest =
        Place("Chest", std::make_shared<Mesh>(PropMeshes::Chest()), Direction(27, 15), ground, 0.75f, -20);
    auto coin = std::make_shared<Mesh>(PropMeshes::Coin());
    for (int i = 0; i < 5; ++i)
        Place("Coin", coin, Direction(22 + 1.6f * i, 20 + 2.2f * i), ground + 0.05f, 0.35f, 25.0f * i);

    ParticleBurstSettings sparks;
    sparks.count = 18;
    sparks.loop = true;
    sparks.loopInterval = 0.6f;
    sparks.playOnEnable = true;
    sparks.startSize = 0.14f;
    sparks.spreadDegrees = 40;
    sparks.minSpeed = 1.2f;
    sparks.maxSpeed = 2.2f;
    sparks.gravity = 3.0f;
    GameObject* burst = GameObject::Create("Sparks", &chest->GetTransform());
    // Measured in the chest's space, where Y points away from the planet. The chest's scale of
    // 0.75 turns this into 0.375 world units above its origin.
    burst->GetTransform().SetLocalPosition(vec3(0, 0.5f, 0));
    burst->AddComponent<ParticleBurst>(sparks);
}

void BuildFlyer() {
    GameObject* flyer = GameObject::Create("Flyer");
    flyer->AddComponent<ShowcaseOrbiter>(R + 1.2f, 70.0f, vec3(0.3f, 1.0f, -0.35f));
    auto body = std::make_shared<Mesh>(MeshGenerator::Capsule(0.09f, 0.6f, 6, 2, vec4(1.0f, 0.92f, 0.7f, 1.0f)));
    // The body is a child so that it can keep its own pitch: the orbiter overwrites the flyer's
    // rotation on each Update, and a pitch set there would be lost.
    GameObject* arrow = GameObject::Create("Arrow", &flyer->GetTransform());
    arrow->GetTransform().SetLocalRotation(Math::Euler(vec3(90, 0, 0)));
    arrow->AddComponent<MeshRenderer>(body);
    TrailSettings trail;
    // At 70 degrees per second, 1.1 seconds of trail covers about 77 degrees of the orbit.
    trail.time = 1.1f;
    trail.startWidth = 0.3f;
    trail.startColor = {1.0f, 0.8f, 0.35f, 0.95f};
    trail.endColor = {1.0f, 0.35f, 0.55f, 0.0f};
    flyer->AddComponent<TrailRenderer>(trail);
}

}  // namespace

void BuildRenderShowcase(Scene& /*scene*/) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(45.0f);
    camera->SetBackgroundColor({0.09f, 0.11f, 0.24f, 1.0f});
    // 21.5 units from the centre and 8 degrees above the equator, on the side of longitude 0.
    // Staying away from the poles also keeps the view direction from lining up with the up vector
    // below.
    const vec3 eye = Direction(8, 0) * (R * 4.3f);
    cameraObject->GetTransform().SetPositionAndRotation(eye, Math::LookRotation(-eye, vec3(0, 1, 0)));

    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetRotation(Math::LookRotation(glm::normalize(vec3(0.65f, -0.55f, 0.55f))));
    sun->AddComponent<DirectionalLight>();

    BuildSky(cameraObject->GetTransform());
    BuildPlanet();
    BuildProps();
    BuildFlyer();
}

}  // namespace tavrill
