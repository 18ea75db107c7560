#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace tavrill {

class UiBatch;

struct CameraState {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
    bool valid = false;  // false: no camera was found this frame
};

// How objects darken the ground under the light: not at all, a soft round
// blob under each BlobShadow (cheap: one draw), or a shadow map of every
// opaque caster fitted to the view.
enum class ShadowQuality { Off, Blobs, Map };

struct FrameSetup {
    CameraState camera;
    LightSettings light;
    glm::vec3 lightDirection{0.0f, -1.0f, 0.0f};  // towards where the light goes
    float time = 0.0f;                            // game seconds: drives swaying, waves and glints
    bool shadowMap = false;                       // this frame samples the shadow map
    glm::mat4 shadowViewProjection{1.0f};         // world to the shadow map's clip space
};

// Per-instance data of an instanced draw: a world matrix and a colour.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 color;
};

struct SurfaceState {
    bool transparent = false;
    bool unlit = false;
    SurfaceMotion motion = SurfaceMotion::None;
    float shine = 0.0f;
};

// Where the frame goes: the GL window or nowhere (headless). The renderer
// decides what to draw and in which order; a backend only executes.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual glm::ivec2 FrameSize() const = 0;
    // Before BeginFrame on frames with a shadow map: the casters, depth only.
    virtual void BeginShadowPass(const FrameSetup& /*setup*/) {}
    virtual void DrawShadowCasters(const MeshPtr& /*mesh*/, std::span<const InstanceData> /*instances*/,
                                   const SurfaceState& /*surface*/) {}
    virtual void EndShadowPass() {}
    virtual void BeginFrame(const FrameSetup& setup) = 0;
    virtual void DrawInstances(const MeshPtr& mesh, std::span<const InstanceData> instances,
                               const SurfaceState& surface) = 0;
    // World-space triangles (three vertices each), unlit and blended.
    virtual void DrawTriangles(std::span<const MeshVertex> vertices) = 0;
    virtual void DrawUi(const UiBatch& batch) = 0;
    virtual void EndFrame() = 0;
    // The last frame as rows of RGBA bytes, top row first. False when there is no picture.
    [[nodiscard]] virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) = 0;
    // Who draws: the GL driver's renderer and version, or "headless".
    virtual std::string Driver() const { return "headless"; }
};

// Draws nothing; the renderer's own records are what tests look at.
class HeadlessBackend : public RenderBackend {
public:
    explicit HeadlessBackend(glm::ivec2 size = {540, 960}) : _size(size) {}
    glm::ivec2 FrameSize() const override { return _size; }
    void BeginFrame(const FrameSetup&) override {}
    void DrawInstances(const MeshPtr&, std::span<const InstanceData>, const SurfaceState&) override {}
    void DrawTriangles(std::span<const MeshVertex>) override {}
    void DrawUi(const UiBatch&) override {}
    void EndFrame() override {}
    [[nodiscard]] bool ReadPixels(std::vector<std::uint8_t>&, glm::ivec2&) override { return false; }

private:
    glm::ivec2 _size;
};

}  // namespace tavrill
