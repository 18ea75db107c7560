/*
 * Checks the particle burst and the trail over time, and where effects fall in the draw order.
 * Frames are fixed at 0.05 s and the random seed is set, so ages and heights can be worked out by
 * hand. The geometry is read by asking an effect for its triangles as seen by the last camera, so
 * a frame has to be drawn before it is measured.
 */
#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

namespace tavrill {
namespace {

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        engine.SetFrameTime(0.05);
        Renderer::Current().SetDrawEveryFrame(true);  // the tests read what each frame drew
        GameObject* cam = GameObject::Create("Main Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // Returns the highest vertex, or -1e9 if the effect has no triangles. The optional size is the
    // length of the first triangle's first edge, which stands for the particle size and is 0 when
    // nothing is alive.
    float HighestY(const DynamicRenderable& effect, float* size = nullptr) {
        std::vector<MeshVertex> triangles;
        effect.AppendTriangles(Renderer::Current().LastCamera(), triangles);
        float top = -1e9f;
        for (const auto& v : triangles) top = std::max(top, v.position.y);
        if (size) *size = triangles.size() >= 3 ? glm::distance(triangles[0].position, triangles[1].position) : 0.0f;
        return top;
    }
    Engine engine;
};

TEST_F(EffectsTest, BurstEmitsRisesFallsShrinksAndDies) {
    ParticleBurstSettings s;
    s.count = 12;
    // Equal minimum and maximum values take the randomness out, so all twelve particles move and
    // age alike.
    s.minSpeed = s.maxSpeed = 4.0f;
    s.minLifetime = s.maxLifetime = 1.0f;
    s.spreadDegrees = 0.0f;  // straight up
    s.gravity = 8.0f;
    s.startSize = 0.4f;
    s.endSize = 0.0f;
    auto* burst = GameObject::Create("Sparks")->AddComponent<ParticleBurst>(s);
    engine.StepFrames(1);
    EXPECT_FALSE(burst->IsPlaying());
    burst->Play();
    // Play emits at once, without waiting for a frame.
    EXPECT_EQ(burst->AliveCount(), 12u);
    float startSize = 0, laterSize = 0;
    engine.StepFrames(1);
    const float early = HighestY(*burst, &startSize);
    engine.Step(0.45);  // about the top of the throw: v = 4 - 8t
    const float top = HighestY(*burst, &laterSize);
    EXPECT_GT(top, early);
    // Now t = 0.5 s, and 4t - 4t² gives 1.0. The tolerance leaves room for the corners, which lie
    // above the particle's centre.
    EXPECT_NEAR(top, 1.0f, 0.15f);
    EXPECT_LT(laterSize, startSize);
    // At t = 0.8 s the height is down to 3.2 - 2.56 = 0.64.
    engine.Step(0.3);
    EXPECT_LT(HighestY(*burst), top);  // gravity brings them back
    EXPECT_EQ(Renderer::Current().LastFrameDraws().back().kind, DrawRecord::Kind::Effects);
    engine.Step(0.3);
    // At 1.1 s the particles have outlived their 1 s, and a burst that does not loop stops by
    // itself.
    EXPECT_EQ(burst->AliveCount(), 0u);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(EffectsTest, EffectsSortAmongTransparentMeshes) {
    auto glass = std::make_shared<Material>(glm::vec4(1, 1, 1, 0.5f));
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Box());
    // From the camera at z = -10 the panes are 5 and 15 units away and the sparks 10, so drawing
    // from back to front puts the sparks between them.
    for (float z : {-5.0f, 5.0f}) {
        GameObject* pane = GameObject::Create("Pane");
        pane->GetTransform().SetPosition({0, 0, z});
        pane->AddComponent<MeshRenderer>(mesh, glass);
    }
    ParticleBurstSettings s;
    s.loop = true;
    // No speed and no gravity keep the sparks at the origin, where their place in the order is
    // known.
    s.minSpeed = s.maxSpeed = 0.0f;
    s.gravity = 0.0f;
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->AddComponent<ParticleBurst>(s)->Play();
    engine.StepFrames(1);
    std::vector<DrawRecord::Kind> order;
    for (const DrawRecord& r : Renderer::Current().LastFrameDraws()) order.push_back(r.kind);
    using K = DrawRecord::Kind;
    // The panes share a mesh and a material, yet must stay two draws, since the sparks have to
    // come between them.
    EXPECT_EQ(order, (std::vector<K>{K::Mesh, K::Effects, K::Mesh}));
}

TEST_F(EffectsTest, LoopingBurstRepeatsUntilStopped) {
    ParticleBurstSettings s;
    s.count = 5;
    s.minLifetime = s.maxLifetime = 0.3f;
    s.loop = true;
    s.loopInterval = 0.5f;
    s.playOnEnable = true;
    auto* burst = GameObject::Create("Fountain")->AddComponent<ParticleBurst>(s);
    // playOnEnable emits as the component is added, before any frame runs.
    EXPECT_EQ(burst->AliveCount(), 5u);
    engine.Step(0.4);
    EXPECT_EQ(burst->AliveCount(), 0u);
    // At 0.4 s the particles are past their 0.3 s, but the loop is waiting for its next burst at
    // 0.5 s, so playing does not depend on living particles.
    EXPECT_TRUE(burst->IsPlaying());
    engine.Step(0.2);
    EXPECT_EQ(burst->AliveCount(), 5u);
    burst->Stop();
    // Stop removes the living particles at once and does not let them fade out.
    EXPECT_EQ(burst->AliveCount(), 0u);
    engine.Step(1.0);
    EXPECT_EQ(burst->AliveCount(), 0u);
    EXPECT_FALSE(burst->IsPlaying());
}

TEST_F(EffectsTest, TrailFollowsTheObjectAndFades) {
    TrailSettings s;
    s.time = 0.5f;
    s.startWidth = 0.4f;
    s.endWidth = 0.0f;
    GameObject* arrow = GameObject::Create("Arrow");
    auto* trail = arrow->AddComponent<TrailRenderer>(s);
    for (int i = 0; i < 8; ++i) {
        arrow->GetTransform().SetPosition({static_cast<float>(i) * 0.5f, 0, 0});
        engine.StepFrames(1);
    }
    // 0.5 s at 0.05 s a frame keeps about ten points; all eight are young enough.
    EXPECT_EQ(trail->PointCount(), 8u);
    std::vector<MeshVertex> triangles;
    trail->AppendTriangles(Renderer::Current().LastCamera(), triangles);
    // Eight points make seven segments, each with two triangles of three vertices: 42.
    EXPECT_EQ(triangles.size(), 7u * 6u);
    // The newest end is wide and opaque, the oldest narrow and faded.
    const MeshVertex& newest = triangles[triangles.size() - 2];
    const MeshVertex& oldest = triangles[0];
    EXPECT_GT(newest.color.a, oldest.color.a);

    trail->SetEmitting(false);
    // Points live for 0.5 s, so 0.6 s without new ones empties the trail.
    engine.Step(0.6);
    EXPECT_EQ(trail->PointCount(), 0u);

    trail->SetEmitting(true);
    engine.StepFrames(2);
    EXPECT_EQ(trail->PointCount(), 1u);  // standing still adds no points
    arrow->GetTransform().SetPosition({50, 0, 0});
    // Called after the move, so the next point is taken at the new place. If the old point were
    // kept, a segment would stretch across the whole jump.
    trail->Clear();  // a pooled arrow jumping back to the bow
    engine.StepFrames(1);
    EXPECT_EQ(trail->PointCount(), 1u);
}

}  // namespace
}  // namespace tavrill
