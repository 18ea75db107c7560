/*
 * Runs whole engine frames against a backend that records draws, then compares the renderer's
 * statistics and the recorded instances with hand-counted scenes. The fixture installs the backend
 * and a main camera; each test spawns objects, steps the engine and only then reads results,
 * because they describe the latest drawn frame. Batching, culling, draw order, colours, the
 * interface batch and screenshots are covered this way without a window.
 */
#include <cstdio>
#include <filesystem>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SphereOccluder.h"
#include "engine/ui/UiBatch.h"
#include "tests/support/PngImage.h"

namespace tavrill {
namespace {

// Keeps what reaches the backend, so tests see instance colours and order.
class RecordingBackend : public HeadlessBackend {
public:
    // Holds copies of the instances, since the span handed to DrawInstances does not own its data
    // and tests read it after the frame has ended.
    struct Draw {
        std::uint32_t meshId;
        std::vector<InstanceData> instances;
        SurfaceState surface;
    };
    // Clearing here means the list holds one frame's draws. A frame that is skipped never gets
    // this far and leaves the previous list in place.
    void BeginFrame(const FrameSetup&) override { draws->clear(); }
    void DrawInstances(const MeshPtr& mesh, std::span<const InstanceData> instances,
                       const SurfaceState& surface) override {
        draws->push_back({mesh->Id(), {instances.begin(), instances.end()}, surface});
    }
    // Shared, because the renderer takes sole ownership of the backend while the test still needs
    // the list.
    std::shared_ptr<std::vector<Draw>> draws = std::make_shared<std::vector<Draw>>();
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<RecordingBackend>();
        // Has to be taken before the move below, which leaves the local pointer empty.
        draws = backend->draws;
        renderer().UseBackend(std::move(backend));
        // A headless renderer can skip frames nobody asked for; most tests here want each stepped
        // frame drawn.
        renderer().SetDrawEveryFrame(true);
        GameObject* object = GameObject::Create("Main Camera");
        object->SetTag("MainCamera");
        // With the camera at z = -20 looking along +Z, an object's depth is its z plus 20. The
        // expected depths in the sorting test rely on this.
        object->GetTransform().SetPosition({0, 0, -20});
        camera = object->AddComponent<Camera>();
        camera->SetBackgroundColor({0.2f, 0.4f, 0.6f, 1.0f});
    }
    Renderer& renderer() { return Renderer::Current(); }
    // The colour belongs to this one renderer and multiplies that of the material, which may be
    // shared. Without a material the renderer's colour stands alone.
    MeshRenderer* Spawn(const MeshPtr& mesh, glm::vec3 position, MaterialPtr material = nullptr,
                        glm::vec4 color = glm::vec4(1.0f)) {
        GameObject* object = GameObject::Create("Prop");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(mesh, std::move(material), color);
    }
    // Built together with the fixture, so it already exists when SetUp asks for the current
    // renderer.
    Engine engine;
    Camera* camera = nullptr;
    std::shared_ptr<std::vector<RecordingBackend::Draw>> draws;
};

TEST_F(RendererTest, PropsShareOneInstancedDrawPerMeshAndMaterial) {
    std::vector<MeshPtr> meshes;
    for (int i = 0; i < 20; ++i) meshes.push_back(std::make_shared<Mesh>(MeshGenerator::Box()));
    auto stone = std::make_shared<Material>(glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // i % 20 picks the mesh and i % 40 < 20 the material, so each mesh appears 20 times, 10 with
    // stone and 10 without. That makes 20 * 2 = 40 groups of 10 instances.
    for (int i = 0; i < 400; ++i)
        Spawn(meshes[i % 20], {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20) - 10.0f, 10},
              i % 40 < 20 ? stone : nullptr);
    engine.StepFrames(1);
    const RenderStats& stats = renderer().LastFrameStats();
    EXPECT_EQ(stats.drawCalls, 40);  // 20 meshes, each with and without the material
    EXPECT_EQ(stats.instances, 400);
    // A box has 6 sides of 2 triangles, and triangles are counted per instance, not per draw call.
    EXPECT_EQ(stats.triangles, 400u * 12u);
    for (const auto& d : *draws) EXPECT_EQ(d.instances.size(), 10u);
}

TEST_F(RendererTest, OnlyEnabledActiveRenderersInViewAreDrawn) {
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Icosphere());
    MeshRenderer* disabled = Spawn(mesh, {0, 0, 0});
    MeshRenderer* inactive = Spawn(mesh, {1, 0, 0});
    MeshRenderer* destroyed = Spawn(mesh, {2, 0, 0});
    Spawn(mesh, {0, 0, -40});  // behind the camera
    Spawn(mesh, {-1, 0, 0});
    // Centred outside the view but big enough to reach into it: still drawn.
    GameObject* hill = Spawn(std::make_shared<Mesh>(MeshGenerator::Icosphere(0.5f, 1)), {10, 0, 0})->GetGameObject();
    // The sphere's radius of 0.5 becomes 6, so from x = 10 it reaches in to x = 4. Culling
    // therefore has to use the scaled bounds and not just the centre.
    hill->GetTransform().SetLocalScale(glm::vec3(12.0f));
    disabled->SetEnabled(false);
    inactive->GetGameObject()->SetActive(false);
    Destroy(destroyed->GetGameObject());
    engine.StepFrames(2);
    // Drawn are the sphere at x = -1 and the hill. Only the one behind the camera counts as
    // culled: disabled, inactive and destroyed renderers are not considered at all, and they also
    // drop out of the renderer count, leaving 3.
    EXPECT_EQ(renderer().LastFrameStats().instances, 2);
    EXPECT_EQ(renderer().LastFrameStats().culled, 1);
    EXPECT_EQ(renderer().MeshRendererCount(), 3u);
    // The radius is now 2, reaching only to x = 8, which lies outside the view.
    hill->GetTransform().SetLocalScale(glm::vec3(4.0f));  // now wholly off to the side
    engine.StepFrames(1);
    EXPECT_EQ(renderer().LastFrameStats().culled, 2);
    Destroy(hill);

    disabled->SetEnabled(true);
    Instantiate(*disabled->GetGameObject());  // a clone registers on its own
    // In view are the sphere at x = -1, the enabled one and its clone. The one behind the camera
    // makes the fourth registered renderer.
    engine.StepFrames(1);
    EXPECT_EQ(renderer().LastFrameStats().instances, 3);
    EXPECT_EQ(renderer().MeshRendererCount(), 4u);
}

TEST_F(RendererTest, PropsBehindThePlanetAreNotDrawn) {
    auto* planet =
        GameObject::Create("Planet")->AddComponent<SphereOccluder>(5.0f);  // the camera at z = -20 looks at it
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Icosphere(0.5f, 1));
    struct Case {
        glm::vec3 position;
        bool hidden;
    };
    // From 20 units away a sphere of radius 5 covers a cone of about 14.5 degrees around the view
    // axis. An object is hidden only if its whole bounds lie inside that cone and behind the
    // visible surface. The last case has its centre inside the cone, at about 14 degrees, but
    // stands in front of the surface.
    const Case cases[] = {
        {{0, 0, 8}, true},          // straight behind
        {{0, 0, -5.6f}, false},     // on the near side
        {{2, 1, 6}, true},          // behind, off centre
        {{0, 5.3f, 0.5f}, false},   // just over the horizon
        {{6, 0, 0}, false},         // beside it
        {{0, 0, 4.9f}, true},       // half sunk into the far side: the near side still hides it
        {{0, 4.0f, -4.0f}, false},  // near the outline on the camera's side
    };
    std::vector<MeshRenderer*> renderers;
    for (const Case& c : cases) renderers.push_back(Spawn(mesh, c.position));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Exactly one renderer is enabled per round, so the culled count is 0 or 1 and speaks for
        // that case alone.
        for (std::size_t k = 0; k < renderers.size(); ++k) renderers[k]->SetEnabled(k == i);
        engine.StepFrames(1);
        EXPECT_EQ(renderer().LastFrameStats().culled, cases[i].hidden ? 1 : 0);
    }
    planet->SetEnabled(false);
    engine.StepFrames(1);
    // Only the last renderer is still enabled after the loop, hence one instance.
    EXPECT_EQ(renderer().LastFrameStats().culled, 0);
    EXPECT_EQ(renderer().LastFrameStats().instances, 1);
}

TEST_F(RendererTest, InstanceColourIsRendererTimesSharedMaterial) {
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Box());
    auto sea = std::make_shared<Material>(glm::vec4(0.2f, 0.5f, 0.8f, 1.0f));
    Spawn(mesh, {0, 0, 0}, sea, {0.5f, 1.0f, 1.0f, 1.0f});
    Spawn(mesh, {1, 0, 0}, sea);
    engine.StepFrames(1);
    // Different renderer colours do not split the batch, since colour travels with each instance;
    // mesh and material are what have to match.
    ASSERT_EQ(draws->size(), 1u);
    // Component by component: 0.5 * 0.2 = 0.1, 1 * 0.5 = 0.5 and 1 * 0.8 = 0.8.
    EXPECT_EQ((*draws)[0].instances[0].color, glm::vec4(0.1f, 0.5f, 0.8f, 1.0f));

    sea->SetColor({1.0f, 0.0f, 0.0f, 1.0f});  // a tween moving the sea's colour
    engine.StepFrames(1);
    ASSERT_EQ(draws->size(), 1u);
    // The material's colour is read anew for each frame, so a change reaches all its users without
    // touching their renderers.
    EXPECT_EQ((*draws)[0].instances[0].color, glm::vec4(0.5f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ((*draws)[0].instances[1].color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(RendererTest, TransparentObjectsComeAfterOpaqueOnesFarthestFirst) {
    // One mesh each, so no two can merge into one draw.
    auto box = [] { return std::make_shared<Mesh>(MeshGenerator::Box()); };
    auto glass = std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));
    const float depths[] = {5.0f, 30.0f, 12.0f, 20.0f, 1.0f};
    for (float z : depths) Spawn(box(), {0, 0, z}, glass);
    Spawn(box(), {2, 0, 8}, nullptr, {1, 1, 1, 0.3f});  // transparent by its own colour
    Spawn(box(), {-2, 0, 0});
    engine.StepFrames(1);

    const auto& records = renderer().LastFrameDraws();
    ASSERT_FALSE(records.empty());
    EXPECT_FALSE(records.front().transparent);
    std::vector<float> order;
    for (const DrawRecord& r : records)
        if (r.transparent) order.push_back(r.depth);
    // Each value is z + 20: 30, 20, 12, 8, 5 and 1 become 50, 40, 32, 28, 25 and 21. The box at x
    // = 2 has exactly 28, so depth is measured along the view direction; its straight-line
    // distance would be about 28.07.
    const std::vector<float> expected = {50.0f, 40.0f, 32.0f, 28.0f, 25.0f, 21.0f};
    EXPECT_EQ(order, expected);
    for (const auto& d : *draws)
        if (d.surface.transparent) {
            EXPECT_EQ(d.instances.size(), 1u);
        }
}

TEST_F(RendererTest, NeighbouringTransparentInstancesOfOneKindMerge) {
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Quad());
    auto smoke = std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.4f));
    for (int i = 0; i < 6; ++i) Spawn(mesh, {0, 0, static_cast<float>(i)}, smoke);
    engine.StepFrames(1);
    EXPECT_EQ(renderer().LastFrameStats().drawCalls, 1);
    ASSERT_EQ(draws->size(), 1u);
    ASSERT_EQ((*draws)[0].instances.size(), 6u);
    // Merging must keep the sorted order inside the draw: column 3 of the model matrix is the
    // position, and the farthest quad comes first.
    EXPECT_GT((*draws)[0].instances[0].model[3].z, (*draws)[0].instances[5].model[3].z);
}

TEST_F(RendererTest, BillboardsTurnTheirFaceToTheCamera) {
    camera->GetTransform().SetPositionAndRotation({10, 5, -10}, Math::LookRotation(glm::vec3(-10, -5, 10)));
    GameObject* object = GameObject::Create("Sprite");
    object->GetTransform().SetLocalScale(glm::vec3(2.0f));
    object->AddComponent<Billboard>(std::make_shared<Mesh>(MeshGenerator::Quad()));
    engine.StepFrames(1);
    ASSERT_EQ(draws->size(), 1u);
    const glm::mat4& model = (*draws)[0].instances[0].model;
    // The quad's visible side looks along its local -Z. With w = 0 the matrix turns and scales
    // this direction but does not move it.
    const glm::vec3 face = glm::normalize(glm::vec3(model * glm::vec4(0, 0, -1, 0)));
    const glm::vec3 toCamera = glm::normalize(camera->GetTransform().Position() - glm::vec3(model[3]));
    EXPECT_NEAR(glm::dot(face, toCamera), 1.0f, 0.05f);
    // Column 0 is the local x axis after scaling; turning towards the camera must not lose the
    // object's scale of 2.
    EXPECT_NEAR(glm::length(glm::vec3(model[0])), 2.0f, 1e-4f);
}

TEST_F(RendererTest, UiBatchIsDrawnOverTheSceneAndCleared) {
    auto mesh = std::make_shared<Mesh>(MeshGenerator::Box());
    Spawn(mesh, {0, 0, 0});
    UiBatch& ui = UiBatch::Current();
    const std::uint8_t pixel[4] = {255, 0, 0, 255};
    const TextureHandle red = ui.CreateTexture(1, 1, pixel);
    const UiVertex quad[4] = {{{0, 0}, {0, 0}, {1, 1, 1, 1}},
                              {{10, 0}, {1, 0}, {1, 1, 1, 1}},
                              {{10, 10}, {1, 1}, {1, 1, 1, 1}},
                              {{0, 10}, {0, 1}, {1, 1, 1, 1}}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    // The first two submissions share texture 0 and join into one command; the red one needs its
    // own. With the scene's box that makes 2 interface commands and 3 draw calls.
    ui.Submit(0, quad, indices);
    ui.Submit(0, quad, indices);
    ui.Submit(red, quad, indices);
    engine.StepFrames(1);
    const RenderStats& stats = renderer().LastFrameStats();
    EXPECT_EQ(stats.uiCommands, 2);
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(renderer().LastFrameDraws().back().kind, DrawRecord::Kind::Ui);
    EXPECT_TRUE(ui.Commands().empty());
    EXPECT_TRUE(ui.Vertices().empty());
    // Submissions last for a single frame, so an interface has to submit again each time it wants
    // to be drawn.
    engine.StepFrames(1);
    EXPECT_EQ(renderer().LastFrameStats().uiCommands, 0);
}

TEST_F(RendererTest, KeepsTheLastCameraAndClearColour) {
    engine.StepFrames(1);
    EXPECT_TRUE(renderer().LastCamera().valid);
    EXPECT_EQ(renderer().LastClearColor(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(renderer().LastCamera().position, glm::vec3(0, 0, -20));
    // Without an enabled camera the next frame marks the stored camera as invalid instead of
    // keeping the old one.
    camera->SetEnabled(false);
    engine.StepFrames(1);
    EXPECT_FALSE(renderer().LastCamera().valid);
}

TEST_F(RendererTest, HeadlessDrawsOnlyTheFramesAskedFor) {
    Spawn(std::make_shared<Mesh>(MeshGenerator::Box()), {0, 0, 0});
    renderer().SetDrawEveryFrame(false);
    // Later checks are relative to this count, so frames drawn earlier do not matter.
    const std::uint64_t drawn = renderer().DrawnFrames();
    engine.StepFrames(3);
    EXPECT_EQ(renderer().DrawnFrames(), drawn);
    EXPECT_TRUE(draws->empty());
    EXPECT_FALSE(UiBatch::Current().Wanted()) << "the interface is told not to submit";

    renderer().RequestFrame();
    EXPECT_TRUE(UiBatch::Current().Wanted());
    // Two frames are stepped for one request: the first uses it up and the second is skipped
    // again.
    engine.StepFrames(2);
    EXPECT_EQ(renderer().DrawnFrames(), drawn + 1) << "a request draws one frame";
    EXPECT_EQ(draws->size(), 1u);

    // A screenshot after skipped frames draws the frame it shows.
    camera->SetBackgroundColor({1, 0, 0, 1});
    // This frame is skipped, so the red background has not been drawn when the screenshot is asked
    // for. Saving must draw once itself, which raises the count to drawn + 2.
    engine.StepFrames(1);
    const auto path = (std::filesystem::temp_directory_path() / "tavrill_render_on_demand.png").string();
    ASSERT_TRUE(renderer().SaveScreenshot(path));
    EXPECT_EQ(renderer().DrawnFrames(), drawn + 2);
    EXPECT_EQ(renderer().LastClearColor(), glm::vec4(1, 0, 0, 1));
    std::filesystem::remove(path);
}

TEST_F(RendererTest, HeadlessScreenshotIsTheClearColourAtTheFrameSize) {
    // Replaces the recording backend, so this test looks at the written image and not at the
    // recorded draws.
    renderer().UseHeadless({64, 32});
    engine.StepFrames(1);
    const auto path = (std::filesystem::temp_directory_path() / "tavrill_render_headless.png").string();
    ASSERT_TRUE(renderer().SaveScreenshot(path));
    {
        // The inner block ends the image object before its file is removed.
        test::PngImage shot(path);
        ASSERT_TRUE(shot.Loaded());
        EXPECT_EQ(shot.Width(), 64);
        EXPECT_EQ(shot.Height(), 32);
        test::Rgba corner = shot.At(0, 0);
        // The camera's background scaled to bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 =
        // 153.
        EXPECT_EQ(corner.r, 51);
        EXPECT_EQ(corner.g, 102);
        EXPECT_EQ(corner.b, 153);
    }
    std::filesystem::remove(path);

    EXPECT_FALSE(renderer().SaveScreenshot("/nonexistent-folder/shot.png"));
}

}  // namespace
}  // namespace tavrill
