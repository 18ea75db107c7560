/*
 * Draws the engine's scene and UI through OpenGL and keeps GPU copies of meshes and UI textures
 * from one frame to the next. A frame goes through the shadow pass, then BeginFrame, the draw
 * calls and EndFrame, so the lit scene can sample a finished shadow map. Mesh and texture copies
 * carry version numbers, which tell whether the data has changed since its upload. The colour and
 * depth targets depend on the frame size, while the shadow map has a fixed one.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace tavrill {

class Window;

// Draws into a window's GL 3.3 core context. The scene goes to a
// multisampled offscreen target, resolved and copied to the window at the end
// of the frame; the resolved copy stays readable for screenshots after Swap.
class GlBackend : public RenderBackend {
public:
    explicit GlBackend(Window& window);
    ~GlBackend() override;
    // The object holds raw GL names, so a copy would refer to the same buffers, textures and
    // programs as the original.
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    bool IsReady() const { return _ready; }

    glm::ivec2 FrameSize() const override;
    void BeginShadowPass(const FrameSetup& setup) override;
    void DrawShadowCasters(const MeshPtr& mesh, std::span<const InstanceData> instances,
                           const SurfaceState& surface) override;
    void EndShadowPass() override;
    void BeginFrame(const FrameSetup& setup) override;
    void DrawInstances(const MeshPtr& mesh, std::span<const InstanceData> instances,
                       const SurfaceState& surface) override;
    void DrawTriangles(std::span<const MeshVertex> vertices) override;
    void DrawUi(const UiBatch& batch) override;
    void EndFrame() override;
    [[nodiscard]] bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) override;
    std::string Driver() const override;

private:
    struct GpuMesh {
        // Weak, so the cache does not keep a mesh alive; once its last owner lets go, the entry
        // expires and its GL objects can be released.
        std::weak_ptr<Mesh> mesh;
        unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
        // A new Mesh starts at version 1, so a fresh entry with 0 differs from it and counts as
        // out of date.
        std::uint32_t version = 0;
        int indexCount = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        std::uint32_t version = 0;
    };

    // Looked up once: with Mesa's threaded GL a lookup waits for the driver thread.
    struct Uniforms {
        // GL reports -1 for a uniform the program does not use and ignores writes to that
        // location.
        int litViewProjection = -1, lightDirection = -1, lightColor = -1, skyAmbient = -1, groundAmbient = -1;
        int rimColor = -1, rimStrength = -1, cameraPosition = -1, unlit = -1;
        int litTime = -1, litMotion = -1, shine = -1, useShadow = -1, shadowMatrix = -1, shadowMap = -1,
            shadowTexel = -1;
        int depthViewProjection = -1, depthTime = -1, depthMotion = -1;
        int effectViewProjection = -1, uiScreenSize = -1, uiTexture = -1;
    };

    bool CreatePrograms();
    void CreateTargets(glm::ivec2 size);
    bool CreateShadowMap();
    void DestroyTargets();
    GpuMesh& Upload(const MeshPtr& mesh);
    void ReleaseExpiredMeshes();
    unsigned UiTextureFor(const UiBatch& batch, std::uint32_t handle);

    // Held by reference, so the window must outlive the backend.
    Window& _window;
    bool _ready = false;
    glm::ivec2 _targetSize{0};
    int _samples = 0;
    unsigned _msaaFramebuffer = 0, _msaaColor = 0, _msaaDepth = 0;
    unsigned _resolveFramebuffer = 0, _resolveColor = 0;
    bool _hasFrame = false;

    unsigned _litProgram = 0, _effectProgram = 0, _uiProgram = 0, _depthProgram = 0;
    static constexpr int kShadowMapSize = 2048;
    unsigned _shadowFramebuffer = 0, _shadowTexture = 0;
    bool _shadowDrawn = false;  // this frame has a fresh shadow map
    Uniforms _uniforms;
    unsigned _instanceBuffer = 0;
    unsigned _effectVao = 0, _effectBuffer = 0;
    unsigned _uiVao = 0, _uiVertexBuffer = 0, _uiIndexBuffer = 0;
    unsigned _whiteTexture = 0;
    std::unordered_map<std::uint32_t, GpuMesh> _meshes;
    std::unordered_map<std::uint32_t, GpuTexture> _uiTextures;
    std::uint64_t _frames = 0;
    FrameSetup _setup;
};

}  // namespace tavrill
