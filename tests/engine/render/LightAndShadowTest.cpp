#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SphereOccluder.h"

namespace tavrill {
namespace {

// What reaches the backend: the frame's light and shadow setup, the casters
// drawn into the shadow map, and the scene's draws.
struct Seen {
    FrameSetup setup;
    std::vector<std::uint32_t> casters;
    std::vector<std::pair<std::uint32_t, int>> draws;  // mesh id, instances
};

class SeeingBackend : public HeadlessBackend {
public:
    explicit SeeingBackend(std::shared_ptr<Seen> seen) : _seen(std::move(seen)) {}
    void BeginShadowPass(const FrameSetup&) override { _seen->casters.clear(); }
    void DrawShadowCasters(const MeshPtr& mesh, std::span<const InstanceData>, const SurfaceState&) override {
        _seen->casters.push_back(mesh->Id());
    }
    void BeginFrame(const FrameSetup& setup) override {
        _seen->setup = setup;
        _seen->draws.clear();
    }
    void DrawInstances(const MeshPtr& mesh, std::span<const InstanceData> instances, const SurfaceState&) override {
        _seen->draws.push_back({mesh->Id(), static_cast<int>(instances.size())});
    }

private:
    std::shared_ptr<Seen> _seen;
};

// A camera over a planet of radius 20 looking down at the hero's spot, as the game's view does.
class LightAndShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Renderer::Current().UseBackend(std::make_unique<SeeingBackend>(seen));
        Renderer::Current().SetDrawEveryFrame(true);
        planet = GameObject::Create("Planet");
        planet->AddComponent<SphereOccluder>(19.5f);
        ground = planet->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshGenerator::Icosphere(20.0f, 2)));
        ground->SetCastsShadows(false);
        cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        GameObject* sun = GameObject::Create("Sun");
        sun->GetTransform().SetLocalRotation(Math::Euler({10, -40, 0}));
        light = sun->AddComponent<DirectionalLight>();
        light->SetFollowsCamera(true);
        hero = GameObject::Create("Hero");
        hero->AddComponent<MeshRenderer>(std::make_shared<Mesh>(MeshGenerator::Capsule(0.3f, 1.2f)));
        hero->AddComponent<BlobShadow>()->SetRadius(0.4f);
    }
    // Stands the hero on the planet at `up` and puts the camera behind and above it.
    void StandAt(const glm::vec3& up) {
        const glm::quat body = Math::FromToRotation({0, 1, 0}, glm::normalize(up));
        hero->GetTransform().SetPositionAndRotation(glm::normalize(up) * 20.0f, body);
        const glm::vec3 eye = hero->GetTransform().Position() + body * glm::vec3(0, 7, -5.5f);
        cameraObject->GetTransform().SetPositionAndRotation(eye, body * Math::Euler({52, 0, 0}));
    }
    glm::vec3 ShadowPoint(const glm::vec3& world) const {
        const glm::vec4 clip = Renderer::Current().LastShadowViewProjection() * glm::vec4(world, 1.0f);
        return glm::vec3(clip) / clip.w;
    }

    Engine engine;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    GameObject* planet = nullptr;
    GameObject* cameraObject = nullptr;
    GameObject* hero = nullptr;
    MeshRenderer* ground = nullptr;
    DirectionalLight* light = nullptr;
};

// Wherever the hero walks, the ground under it meets the light at one angle,
// so the far side of the planet is as bright as the start.
TEST_F(LightAndShadowTest, TheSunKeepsItsAngleToTheGroundUnderTheHeroAllRoundThePlanet) {
    float first = -2.0f;
    for (const glm::vec3 up :
         {glm::vec3(0, 1, 0), glm::vec3(1, 0.2f, 0), glm::vec3(0, -1, 0.1f), glm::vec3(-1, 0, 1)}) {
        StandAt(up);
        engine.StepFrames(1);
        const float facing = glm::dot(glm::normalize(up), -seen->setup.lightDirection);
        EXPECT_GT(facing, 0.5f) << "the ground under the hero faces the sun";
        if (first < -1.0f) first = facing;
        EXPECT_NEAR(facing, first, 1e-3f);
    }
    light->SetFollowsCamera(false);  // a world-fixed sun leaves the far side in the dark
    StandAt({0, -1, 0.1f});
    engine.StepFrames(1);
    EXPECT_NEAR(glm::dot(seen->setup.lightDirection, light->Direction()), 1.0f, 1e-4f);
}

TEST_F(LightAndShadowTest, EachQualityDrawsItsOwnKindOfShadow) {
    StandAt({0.3f, 1, 0.2f});
    struct Case {
        ShadowQuality quality;
        bool shadowMap;
        int blobs;
    };
    for (const Case c : {Case{ShadowQuality::Map, true, 0}, Case{ShadowQuality::Blobs, false, 1},
                         Case{ShadowQuality::Off, false, 0}}) {
        Renderer::Current().SetShadowQuality(c.quality);
        engine.StepFrames(1);
        const RenderStats& stats = Renderer::Current().LastFrameStats();
        EXPECT_EQ(seen->setup.shadowMap, c.shadowMap);
        EXPECT_EQ(stats.blobShadows, c.blobs);
        EXPECT_EQ(stats.shadowDrawCalls, c.shadowMap ? 1 : 0) << "the hero casts, the ground only receives";
        if (c.shadowMap) {
            ASSERT_EQ(seen->casters.size(), 1u);
            EXPECT_EQ(seen->casters[0], hero->GetComponent<MeshRenderer>()->GetMesh()->Id());
        }
    }
}

// A tree just off the side of the view, between it and the sun, still
// throws its shadow into the view; one behind the planet does not.
TEST_F(LightAndShadowTest, CastersJustOutOfViewOnTheSunnySideStillCast) {
    StandAt({0, 1, 0});
    const auto treeMesh = std::make_shared<Mesh>(MeshGenerator::Cone(0.5f, 2.0f));
    GameObject* aside = GameObject::Create("Tree aside");
    const glm::vec3 right = cameraObject->GetTransform().Right();
    aside->GetTransform().SetPosition(hero->GetTransform().Position() + right * 5.5f);
    aside->AddComponent<MeshRenderer>(treeMesh);
    GameObject* behind = GameObject::Create("Tree behind the planet");
    behind->GetTransform().SetPosition({0, -20, 0});
    behind->AddComponent<MeshRenderer>(treeMesh);
    engine.StepFrames(1);
    for (const auto& [meshId, count] : seen->draws) EXPECT_NE(meshId, treeMesh->Id()) << "neither is in view";
    ASSERT_EQ(std::count(seen->casters.begin(), seen->casters.end(), treeMesh->Id()), 1);
    const auto& draws = Renderer::Current().LastFrameDraws();
    const auto trees = std::find_if(draws.begin(), draws.end(), [&](const DrawRecord& d) {
        return d.kind == DrawRecord::Kind::ShadowCasters && d.meshId == treeMesh->Id();
    });
    ASSERT_NE(trees, draws.end());
    EXPECT_EQ(trees->instances, 1) << "the one beside the view, not the one behind the planet";
}

// The map covers what the camera sees of the planet: the hero's spot, the
// ground at the bottom of the view and at the horizon, and reaches back
// towards the sun for casters.
TEST_F(LightAndShadowTest, TheShadowMapIsFittedToTheVisibleGround) {
    for (const glm::vec3 up : {glm::vec3(0, 1, 0), glm::vec3(0.2f, -1, 0.5f)}) {
        StandAt(up);
        engine.StepFrames(1);
        const Camera& camera = *cameraObject->GetComponent<Camera>();
        std::vector<glm::vec3> inside = {hero->GetTransform().Position(),
                                         hero->GetTransform().Position() - seen->setup.lightDirection * 5.0f};
        for (const glm::vec2 pixel : {glm::vec2(270, 900), glm::vec2(20, 700), glm::vec2(520, 600)}) {
            const Ray ray = camera.ScreenPointToRay(pixel);
            // Where the ray meets the planet's sphere.
            const float b = glm::dot(ray.origin, ray.direction), c = glm::dot(ray.origin, ray.origin) - 400.0f;
            ASSERT_GT(b * b - c, 0.0f) << "the pixel sees the planet";
            inside.push_back(ray.origin + ray.direction * (-b - std::sqrt(b * b - c)));
        }
        for (const glm::vec3& point : inside) {
            const glm::vec3 s = ShadowPoint(point);
            EXPECT_LT(glm::max(std::abs(s.x), std::abs(s.y)), 1.0f);
            EXPECT_GT(s.z, -1.0f);
            EXPECT_LT(s.z, 1.0f);
        }
    }
}

}  // namespace
}  // namespace tavrill
