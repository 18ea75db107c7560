#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"

namespace tavrill {

class BlobShadow;
class Camera;
class DirectionalLight;
class DynamicRenderable;
class MeshRenderer;
class SphereOccluder;
class Window;

struct RenderStats {
    int drawCalls = 0;  // instanced mesh draws + effect draws + UI commands
    int instances = 0;  // mesh instances submitted (after culling)
    int culled = 0;     // mesh renderers outside the view
    std::size_t triangles = 0;
    int uiCommands = 0;
    int shadowDrawCalls = 0;  // of drawCalls: the shadow map's caster draws
    int blobShadows = 0;
};

// One draw of the last frame, in the order it was issued.
struct DrawRecord {
    enum class Kind { Mesh, Effects, Ui, ShadowCasters };
    Kind kind = Kind::Mesh;
    std::uint32_t meshId = 0;      // Mesh
    std::uint32_t materialId = 0;  // Mesh; 0 without a material
    int instances = 0;             // Mesh
    bool transparent = false;
    float depth = 0.0f;  // transparent: distance along the view of the nearest merged item
};

// The engine's renderer service. Each frame at Stage::Render it draws the main
// camera's view: opaque meshes grouped by mesh and material into instanced
// draws, then transparent meshes and effects back to front, then the UI batch
// (which it clears). Headless until UseGl switches it onto a window.
// Headless, nobody sees the frame, so the CPU pass runs only on frames that
// are asked for: after RequestFrame, while SetDrawEveryFrame is on (tests that
// read the records), and on demand for a screenshot.
class Renderer : public EngineService {
public:
    static Renderer& Current() { return Engine::Current().Service<Renderer>(); }

    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws into the window's GL 3.3 context from now on. The window must
    // outlive the engine. On failure it logs, stays headless and returns false.
    [[nodiscard]] bool UseGl(Window& window);
    void UseHeadless(glm::ivec2 frameSize = {540, 960});
    // Any other backend (tests record what reaches it); counts as headless.
    void UseBackend(std::unique_ptr<RenderBackend> backend);
    bool IsHeadless() const { return _headless; }
    // The next frame runs the CPU pass even headless.
    void RequestFrame();
    // Headless, every frame runs the CPU pass (off by default).
    void SetDrawEveryFrame(bool every);
    // Whether the coming Render stage draws.
    bool DrawsThisFrame() const { return !_headless || _drawEveryFrame || _frameRequested; }
    // How many times the CPU pass ran.
    std::uint64_t DrawnFrames() const { return _frameNumber; }
    glm::ivec2 FrameSize() const { return _backend->FrameSize(); }
    std::string Driver() const { return _backend->Driver(); }
    void SetFrustumCulling(bool enabled) { _frustumCulling = enabled; }
    // Shadows from the scene's light; a shadow map unless set otherwise.
    void SetShadowQuality(ShadowQuality quality) { _shadowQuality = quality; }
    ShadowQuality GetShadowQuality() const { return _shadowQuality; }
    // How far from the camera the shadow map reaches (a planet's horizon may stop it sooner).
    void SetShadowDistance(float distance) { _shadowDistance = distance; }
    // World to the shadow map's clip space, as fitted for the last frame.
    const glm::mat4& LastShadowViewProjection() const { return _frame.shadowViewProjection; }

    // Runs at Stage::Render; call it directly only to draw outside the frame loop.
    void Render();
    // What the Render stage calls: Render, or nothing on a frame nobody asked for.
    void RenderIfWanted();

    const RenderStats& LastFrameStats() const { return _stats; }
    const std::vector<DrawRecord>& LastFrameDraws() const { return _draws; }
    const CameraState& LastCamera() const { return _frame.camera; }
    const glm::vec4& LastClearColor() const { return _frame.camera.background; }

    // Writes the last frame as a PNG. Headless, the picture is the frame size
    // filled with the clear colour (there is no other picture to give), drawn
    // now when the last frame was skipped. False with a log line when the file
    // cannot be written.
    [[nodiscard]] bool SaveScreenshot(const std::string& path);

    Camera* MainCamera() const;
    std::size_t MeshRendererCount() const { return _meshRenderers.size(); }

    // Renderer components call these from OnEnable / OnDisable.
    void Register(MeshRenderer* renderer);
    void Unregister(MeshRenderer* renderer);
    void Register(DynamicRenderable* renderable);
    void Unregister(DynamicRenderable* renderable);
    void Register(Camera* camera);
    void Unregister(Camera* camera);
    void Register(DirectionalLight* light);
    void Unregister(DirectionalLight* light);
    void Register(SphereOccluder* occluder);
    void Unregister(SphereOccluder* occluder);
    void Register(BlobShadow* blob);
    void Unregister(BlobShadow* blob);

private:
    struct Batch {
        MeshPtr mesh;
        SurfaceState surface;
        std::vector<InstanceData> instances;
        std::vector<InstanceData> shadowOnlyInstances;  // out of the view, in the shadow map's
        std::uint32_t materialId = 0;
        bool castsShadows = true;
        std::uint64_t lastUsedFrame = 0;
    };
    struct TransparentItem {
        float depth;
        std::uint64_t key;    // 0 for an effect
        std::uint32_t index;  // into _transparentInstances (meshes) or _dynamics (effects)
    };

    void PrepareFrame();
    bool Culled(const glm::vec3& center, float radius) const;
    bool BehindOccluder(const glm::vec3& center, float radius) const;
    void CollectMeshes();
    glm::mat4 FitShadowMap() const;
    void DrawShadowMap();
    void DrawBlobShadows();
    void DrawOpaque();
    void DrawTransparent();
    void DrawUi();
    void FlushEffects(float depth);
    void FlushTransparentMeshes(std::uint64_t key, float depth);
    void PruneBatches();
    void TellUiWhetherWanted();

    Engine* _engine;
    Engine::SystemId _system = 0;
    std::unique_ptr<RenderBackend> _backend;
    bool _headless = true;
    bool _frustumCulling = true;
    bool _drawEveryFrame = false;
    bool _frameRequested = false;
    bool _lastFrameDrawn = false;
    bool _hasOccluder = false;  // this frame: from the first enabled SphereOccluder
    glm::vec3 _occluderCenter{0.0f};
    float _occluderRadius = 0.0f;
    std::uint64_t _frameNumber = 0;

    std::vector<MeshRenderer*> _meshRenderers;
    std::vector<DynamicRenderable*> _dynamics;
    std::vector<Camera*> _cameras;
    std::vector<DirectionalLight*> _lights;
    std::vector<SphereOccluder*> _occluders;
    std::vector<BlobShadow*> _blobs;
    ShadowQuality _shadowQuality = ShadowQuality::Map;
    float _shadowDistance = 40.0f;
    float _tanHalfFov = 0.577f, _aspect = 0.5625f, _nearClip = 0.1f, _farClip = 500.0f;
    MeshPtr _blobMesh;
    std::vector<InstanceData> _blobInstances;

    FrameSetup _frame;
    glm::vec4 _frustum[6];
    glm::vec4 _shadowFrustum[6];
    std::vector<Batch> _batches;
    std::unordered_map<std::uint64_t, std::size_t> _batchIndex;
    std::vector<InstanceData> _transparentInstances;
    std::vector<TransparentItem> _transparentItems;
    std::vector<InstanceData> _scratchInstances;
    std::vector<MeshVertex> _scratchVertices;

    RenderStats _stats;
    std::vector<DrawRecord> _draws;
};

}  // namespace tavrill
