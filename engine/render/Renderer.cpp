/*
 * Turns the registered meshes, effects, blob shadows and UI into ordered calls on a RenderBackend
 * when a frame is wanted. PrepareFrame copies camera, sun and occluder into the frame state,
 * CollectMeshes culls against that and groups instances into batches, and the passes follow:
 * shadow map, opaque, blobs, sorted transparent, UI. The passes also fill _stats and _draws, which
 * describe the last rendered frame. Batches outlive a frame so their lists can be reused. Objects
 * are held as plain pointers, so they must unregister before they die.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/DynamicRenderable.h"
#include "engine/render/GlBackend.h"
#include "engine/render/MeshGenerator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngWriter.h"
#include "engine/render/SphereOccluder.h"
#include "engine/ui/UiBatch.h"

namespace tavrill {
namespace {

// Marks an object that is in no list: Register turns away objects with any other slot, and
// Unregister puts this value back.
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
// Counted in rendered frames, since skipped ones do not advance _frameNumber.
constexpr std::uint64_t kBatchKeepFrames = 120;

template <class T>
void RemoveFromList(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

// This bit shares the low half of the key with the material id, so material ids must stay below
// it.
constexpr std::uint32_t kNoShadowBit = 0x80000000u;

// Renderers that cast no shadow batch apart from those that do.
std::uint64_t BatchKey(std::uint32_t meshId, std::uint32_t materialId, bool castsShadows = true) {
    // Mesh 5 with material 3 gives 0x500000003, or 0x580000003 when it casts no shadow.
    // DrawTransparent uses 0 for effects and all ones for no key, so a mesh must not produce
    // either.
    return (static_cast<std::uint64_t>(meshId) << 32) | materialId | (castsShadows ? 0u : kNoShadowBit);
}

constexpr float kShadowCasterReach = 12.0f;  // casters this far towards the light still shade the view
constexpr float kBlobLift = 0.02f;           // over the ground, so the disc does not fight with it
constexpr float kBlobDrift = 0.6f;           // of its radius, away from the light

// Planes of the view volume as (normal, distance), normals pointing inside.
void ExtractFrustum(const glm::mat4& m, glm::vec4 planes[6]) {
    // glm stores columns, so m[column][row] has to be gathered across the columns to get a row.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when its clip x lies between -w and w. Row 3 plus row 0 is the test x + w
    // >= 0, row 3 minus row 0 is w - x >= 0, and y and z follow the same way.
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
    // With normals of length one, the plane equation gives a true distance that SphereVisible can
    // compare with a radius.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

// Rejects a sphere that is wholly outside one plane: at distance -3 a radius of 2 is out, at -1 it
// stays. A sphere just beyond a corner can pass, which costs a draw but loses nothing visible.
bool SphereVisible(const glm::vec4 planes[6], const glm::vec3& center, float radius) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(glm::vec3(planes[i]), center) + planes[i].w < -radius) return false;
    return true;
}

// Compares squared axis lengths so that one root is enough: scales of 1, 3 and 2 give 3. Taking
// the largest keeps a bounding sphere big enough under uneven scale.
float MaxScale(const glm::mat4& m) {
    const float x = glm::dot(glm::vec3(m[0]), glm::vec3(m[0]));
    const float y = glm::dot(glm::vec3(m[1]), glm::vec3(m[1]));
    const float z = glm::dot(glm::vec3(m[2]), glm::vec3(m[2]));
    return std::sqrt(std::max({x, y, z}));
}

}  // namespace

// Starts with a headless backend so that there is something to draw to before a window exists. The
// engine is remembered so that the destructor removes the system from the one it was added to.
Renderer::Renderer() : _engine(&Engine::Current()), _backend(std::make_unique<HeadlessBackend>()) {
    _system = _engine->AddSystem(Stage::Render, [this] { RenderIfWanted(); });
    TellUiWhetherWanted();
}

Renderer::~Renderer() { _engine->RemoveSystem(_system); }

bool Renderer::UseGl(Window& window) {
    auto gl = std::make_unique<GlBackend>(window);
    // The new backend is checked before it replaces the old one, so a failure leaves the current
    // backend and flags untouched.
    if (!gl->IsReady()) {
        Log::Error("Renderer: the GL backend could not start; drawing headless");
        return false;
    }
    _backend = std::move(gl);
    _headless = false;
    TellUiWhetherWanted();
    return true;
}

void Renderer::UseHeadless(glm::ivec2 frameSize) {
    _backend = std::make_unique<HeadlessBackend>(frameSize);
    _headless = true;
    TellUiWhetherWanted();
}

// A caller's own backend counts as headless too; UseGl is what clears that flag. The backend must
// not be null, because Render uses it unchecked.
void Renderer::UseBackend(std::unique_ptr<RenderBackend> backend) {
    assert(backend && "Renderer::UseBackend: pass a backend, or call UseHeadless");
    _backend = std::move(backend);
    _headless = true;
    TellUiWhetherWanted();
}

void Renderer::RequestFrame() {
    _frameRequested = true;
    TellUiWhetherWanted();
}

void Renderer::SetDrawEveryFrame(bool every) {
    _drawEveryFrame = every;
    TellUiWhetherWanted();
}

// Runs after each change of backend or frame switch and at the end of the render step, so the UI's
// flag follows what DrawsThisFrame answers.
void Renderer::TellUiWhetherWanted() { _engine->Service<UiBatch>().SetWanted(DrawsThisFrame()); }

// ---------------------------------------------------------------- registration

void Renderer::Register(MeshRenderer* r) {
    // A second Register does nothing, so an object cannot be drawn twice.
    if (r->_renderSlot != kNoSlot) return;
    r->_renderSlot = _meshRenderers.size();
    _meshRenderers.push_back(r);
}

// Removes in constant time by moving the last entry into the gap: taking A out of A, B, C leaves
// C, B, with C's slot now 0. The list order is not kept.
void Renderer::Unregister(MeshRenderer* r) {
    const std::size_t slot = r->_renderSlot;
    // The slot must point back at this very object; otherwise the call would remove a stranger.
    if (slot == kNoSlot || slot >= _meshRenderers.size() || _meshRenderers[slot] != r) return;
    _meshRenderers[slot] = _meshRenderers.back();
    _meshRenderers[slot]->_renderSlot = slot;
    _meshRenderers.pop_back();
    // Must come last: when r is itself the last entry, the lines above have just written its old
    // slot back into it.
    r->_renderSlot = kNoSlot;
}

void Renderer::Register(DynamicRenderable* d) {
    if (d->_dynamicSlot != kNoSlot) return;
    d->_dynamicSlot = _dynamics.size();
    _dynamics.push_back(d);
}

// Same swap as for mesh renderers. It can change which of two effects at equal depth is drawn
// first, since the sort in DrawTransparent keeps list order for ties.
void Renderer::Unregister(DynamicRenderable* d) {
    const std::size_t slot = d->_dynamicSlot;
    if (slot == kNoSlot || slot >= _dynamics.size() || _dynamics[slot] != d) return;
    _dynamics[slot] = _dynamics.back();
    _dynamics[slot]->_dynamicSlot = slot;
    _dynamics.pop_back();
    d->_dynamicSlot = kNoSlot;
}

void Renderer::Register(Camera* camera) {
    // Cameras, lights and occluders keep their registration order, because the first entry has a
    // meaning: it is the fallback camera, the sun in use or the occluder in use.
    if (std::find(_cameras.begin(), _cameras.end(), camera) == _cameras.end()) _cameras.push_back(camera);
}
void Renderer::Unregister(Camera* camera) { RemoveFromList(_cameras, camera); }
void Renderer::Register(DirectionalLight* light) {
    if (std::find(_lights.begin(), _lights.end(), light) == _lights.end()) _lights.push_back(light);
}
void Renderer::Unregister(DirectionalLight* light) { RemoveFromList(_lights, light); }
void Renderer::Register(SphereOccluder* occluder) {
    if (std::find(_occluders.begin(), _occluders.end(), occluder) == _occluders.end()) _occluders.push_back(occluder);
}
void Renderer::Unregister(SphereOccluder* occluder) { RemoveFromList(_occluders, occluder); }

void Renderer::Register(BlobShadow* blob) {
    if (blob->_blobSlot != kNoSlot) return;
    blob->_blobSlot = _blobs.size();
    _blobs.push_back(blob);
}

void Renderer::Unregister(BlobShadow* blob) {
    const std::size_t slot = blob->_blobSlot;
    if (slot == kNoSlot || slot >= _blobs.size() || _blobs[slot] != blob) return;
    _blobs[slot] = _blobs.back();
    _blobs[slot]->_blobSlot = slot;
    _blobs.pop_back();
    blob->_blobSlot = kNoSlot;
}

// The first camera tagged MainCamera wins, then the first registered one. Null when there is none,
// which PrepareFrame turns into an invalid camera state.
Camera* Renderer::MainCamera() const {
    for (Camera* c : _cameras)
        if (c->GetGameObject()->CompareTag("MainCamera")) return c;
    return _cameras.empty() ? nullptr : _cameras.front();
}

// ---------------------------------------------------------------- frame

void Renderer::RenderIfWanted() {
    if (DrawsThisFrame()) {
        Render();
    } else {
        _lastFrameDrawn = false;
        // The UI commands of a skipped frame are dropped; otherwise they would pile up until the
        // next drawn one.
        if (UiBatch* ui = _engine->FindService<UiBatch>()) ui->Clear();
    }
    // Cleared after drawing, so one request buys one frame, and the UI hears about it right after.
    _frameRequested = false;
    TellUiWhetherWanted();
}

void Renderer::Render() {
    _lastFrameDrawn = true;
    ++_frameNumber;
    _stats = {};
    _draws.clear();
    PrepareFrame();
    if (_frame.camera.valid) {
        CollectMeshes();
        if (_frame.shadowMap) DrawShadowMap();
    }
    // Without a camera the frame is still begun and ended, so the background and the UI get
    // through.
    _backend->BeginFrame(_frame);
    if (_frame.camera.valid) {
        DrawOpaque();
        DrawBlobShadows();
        DrawTransparent();
    }
    DrawUi();
    _backend->EndFrame();
    // Pruning renumbers the batches, so it waits until no pass needs their keys any more.
    PruneBatches();
}

void Renderer::PrepareFrame() {
    CameraState& cam = _frame.camera;
    Camera* camera = MainCamera();
    // With no camera just this flag changes; the other fields keep the values of the last camera.
    cam.valid = camera != nullptr;
    if (camera) {
        const Transform& t = camera->GetTransform();
        cam.view = camera->ViewMatrix();
        cam.projection = camera->ProjectionMatrix();
        cam.position = t.Position();
        const glm::quat q = t.Rotation();
        cam.forward = q * glm::vec3(0, 0, 1);
        cam.right = q * glm::vec3(1, 0, 0);
        cam.up = q * glm::vec3(0, 1, 0);
        cam.background = camera->BackgroundColor();
        // Projection times view maps from world space, so the planes come out in world space and
        // can test world positions directly.
        ExtractFrustum(cam.projection * cam.view, _frustum);
        _tanHalfFov = std::tan(camera->FieldOfView() * Math::kDeg2Rad * 0.5f);
        _aspect = camera->Aspect();
        _nearClip = camera->NearClip();
        _farClip = camera->FarClip();
    }
    _frame.time = static_cast<float>(Time::Now());
    _hasOccluder = !_occluders.empty();
    if (_hasOccluder) {
        _occluderCenter = _occluders.front()->GetTransform().Position();
        _occluderRadius = _occluders.front()->Radius();
    }
    if (!_lights.empty()) {
        _frame.light = _lights.front()->Settings();
        _frame.lightDirection =
            _lights.front()->DirectionFor(camera ? camera->GetTransform().Rotation() : glm::quat(1, 0, 0, 0));
    } else {
        _frame.light = LightSettings{};
        _frame.lightDirection = glm::normalize(glm::vec3(0.4f, -0.8f, 0.45f));
    }
    // The fallback light direction above shades objects but gets no shadow map: that needs a
    // registered light.
    _frame.shadowMap = cam.valid && _shadowQuality == ShadowQuality::Map && !_lights.empty();
    if (_frame.shadowMap) {
        _frame.shadowViewProjection = FitShadowMap();
        // A second set of planes, for the light's volume, lets CollectMeshes keep casters that the
        // camera does not see.
        ExtractFrustum(_frame.shadowViewProjection, _shadowFrustum);
    }
}

// An orthographic view along the light around the slice of the view frustum
// that can hold anything: up to the shadow distance, and no farther than the
// planet's horizon. It reaches back towards the light for casters outside the view.
glm::mat4 Renderer::FitShadowMap() const {
    const CameraState& cam = _frame.camera;
    float far = std::min(_farClip, _shadowDistance);
    if (_hasOccluder) {
        const float d = glm::length(cam.position - _occluderCenter);
        // The line of sight touches the sphere at sqrt(d * d - r * r). With a radius of 10 and the
        // eye 12.5 from the centre that is 7.5, and the extra quarter radius makes it 10, leaving
        // room for things that rise from behind the horizon. An eye inside the sphere has no
        // horizon, so the limit is skipped.
        if (d > _occluderRadius)
            far = std::min(far, std::sqrt(d * d - _occluderRadius * _occluderRadius) + 0.25f * _occluderRadius);
    }
    const glm::vec3 light = glm::normalize(_frame.lightDirection);
    glm::vec3 corners[8];
    glm::vec3 middle(0.0f);
    int n = 0;
    for (float z : {_nearClip, far}) {
        // Half height and half width of the view at depth z: a field of view of 90 degrees and an
        // aspect of 0.5 give 10 and 5 at depth 10.
        const float h = z * _tanHalfFov, w = h * _aspect;
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                corners[n] = cam.position + cam.forward * z + cam.right * (sx * w) + cam.up * (sy * h);
                middle += corners[n++];
            }
    }
    middle /= 8.0f;
    // lookAt breaks down when its up vector runs along the view direction, so a light nearly
    // parallel to the camera's up uses forward instead.
    const glm::vec3 upHint = std::abs(glm::dot(light, cam.up)) < 0.99f ? cam.up : cam.forward;
    const glm::mat4 view = glm::lookAt(middle - light, middle, upHint);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& c : corners) {
        const glm::vec3 v(view * glm::vec4(c, 1.0f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Depth alone is widened. The light runs parallel to this axis, so a caster outside the fitted
    // x and y range cannot shade the slice.
    lo.z -= kShadowCasterReach;
    return glm::ortho(lo.x, hi.x, lo.y, hi.y, lo.z, hi.z) * view;
}

void Renderer::CollectMeshes() {
    for (auto& batch : _batches) {
        // clear keeps the memory of the lists, so a steady scene settles into frames without new
        // allocations here.
        batch.instances.clear();
        batch.shadowOnlyInstances.clear();
    }
    _transparentInstances.clear();
    _transparentItems.clear();
    const CameraState& cam = _frame.camera;
    // Renderers lie all over memory: the next ones are asked for ahead, so
    // their loads overlap instead of stalling one after another.
    constexpr std::size_t kRendererAhead = 8, kTransformAhead = 4;
    const std::size_t count = _meshRenderers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The renderer is asked for earlier than its transform, because finding the transform
        // already has to read the renderer. The bounds checks are needed since the list itself is
        // indexed.
        if (i + kRendererAhead < count) __builtin_prefetch(&_meshRenderers[i + kRendererAhead]->_mesh);
        if (i + kTransformAhead < count)
            __builtin_prefetch(&_meshRenderers[i + kTransformAhead]->GetGameObject()->GetTransform());
        MeshRenderer* r = _meshRenderers[i];
        const MeshPtr& mesh = r->_mesh;
        if (!mesh || mesh->indices.empty()) continue;
        InstanceData instance;
        // The camera's axes replace the object's own rotation; its scale and position are kept.
        if (r->_facesCamera) {
            const Transform& t = r->GetTransform();
            const glm::vec3 s = t.LossyScale();
            instance.model = glm::mat4(glm::vec4(cam.right * s.x, 0), glm::vec4(cam.up * s.y, 0),
                                       glm::vec4(cam.forward * s.z, 0), glm::vec4(t.Position(), 1));
        } else {
            instance.model = r->GetTransform().LocalToWorldMatrix();
        }
        // The sphere sits on the object's origin, so the bounding radius has to be measured from
        // the mesh's origin. A radius of 0.5 under scales 1, 3 and 2 becomes 1.5.
        const glm::vec3 center(instance.model[3]);
        const float radius = mesh->BoundingRadius() * MaxScale(instance.model);
        // Out of the view but between it and the sun, a caster still throws its shadow in.
        bool shadowOnly = false;
        if (Culled(center, radius)) {
            // Counts what the camera does not see, including casters that are kept for the shadow
            // pass.
            ++_stats.culled;
            shadowOnly = _frame.shadowMap && r->_castsShadows && !r->Transparent() &&
                         !(_hasOccluder && BehindOccluder(center, radius)) &&
                         SphereVisible(_shadowFrustum, center, radius);
            if (!shadowOnly) continue;
        }
        instance.color = r->FinalColor();
        const Material* material = r->_material.get();
        const std::uint32_t materialId = material ? material->Id() : 0;
        const std::uint64_t key = BatchKey(mesh->Id(), materialId, r->_castsShadows);
        // The stored index is the place the new batch takes in the push_back below, so nothing may
        // be added to _batches in between. An existing key keeps its index.
        auto [it, added] = _batchIndex.try_emplace(key, _batches.size());
        if (added) {
            Batch batch;
            batch.mesh = mesh;
            batch.materialId = materialId;
            batch.castsShadows = r->_castsShadows;
            _batches.push_back(std::move(batch));
        }
        // Taken after the push_back, which may move the whole vector and would leave an earlier
        // reference dangling.
        Batch& batch = _batches[it->second];
        batch.lastUsedFrame = _frameNumber;
        // Read again for each instance, so a changed material shows at once although the batch is
        // older.
        batch.surface.unlit = material && material->Unlit();
        batch.surface.motion = material ? material->Motion() : SurfaceMotion::None;
        batch.surface.shine = material ? material->Shine() : 0.0f;
        if (shadowOnly) {
            batch.shadowOnlyInstances.push_back(instance);
        } else if (r->Transparent()) {
            // Depth along the view direction, not distance from the eye; effects are measured the
            // same way, so the two can be sorted together.
            const float depth = glm::dot(center - cam.position, cam.forward);
            // The batch made above stays empty for these, so the opaque and shadow passes skip it,
            // but FlushTransparentMeshes finds the mesh and surface through its key.
            _transparentItems.push_back({depth, key, static_cast<std::uint32_t>(_transparentInstances.size())});
            _transparentInstances.push_back(instance);
        } else {
            batch.instances.push_back(instance);
        }
    }
}

bool Renderer::Culled(const glm::vec3& center, float radius) const {
    if (_frustumCulling && !SphereVisible(_frustum, center, radius)) return true;
    return _hasOccluder && BehindOccluder(center, radius);
}

// Seen from the eye, the occluder covers a cone; the part of its surface the eye
// sees lies in front of the plane through its outline. A sphere wholly inside
// the cone and wholly past that plane is hidden.
bool Renderer::BehindOccluder(const glm::vec3& center, float radius) const {
    const glm::vec3 eye = _frame.camera.position;
    const glm::vec3 toOccluder = _occluderCenter - eye;
    const float d2 = glm::dot(toOccluder, toOccluder), r2 = _occluderRadius * _occluderRadius;
    if (d2 <= r2) return false;  // the eye is inside: nothing to say
    const float d = std::sqrt(d2);
    const glm::vec3 axis = toOccluder / d;
    const glm::vec3 toObject = center - eye;
    const float v = glm::length(toObject);
    // The eye is inside the object's sphere, so it cannot be hidden. This also keeps radius / v
    // below 1 for the asin further down.
    if (v <= radius) return false;
    // The outline plane lies (d2 - r2) / d along the axis: for a radius of 10 seen from 12.5 that
    // is 4.5. An object whose near side comes closer than this may stand in front.
    if (glm::dot(toObject, axis) - radius < (d2 - r2) / d) return false;
    const float coneHalfAngle = std::asin(_occluderRadius / d);
    const float offAxis = std::acos(std::clamp(glm::dot(toObject / v, axis), -1.0f, 1.0f));
    // The object's own angular size is added to its angle off the axis. In the same example the
    // cone is about 53.1 degrees, and a radius of 2 at distance 20 takes 5.7, so it is hidden up
    // to about 47.4 degrees.
    return offAxis + std::asin(radius / v) <= coneHalfAngle;
}

void Renderer::DrawShadowMap() {
    _backend->BeginShadowPass(_frame);
    for (const Batch& batch : _batches) {
        // Unlit surfaces throw no shadow. Transparent ones do not either, since they are in
        // neither of the lists tested next.
        if (!batch.castsShadows || batch.surface.unlit) continue;
        if (batch.instances.empty() && batch.shadowOnlyInstances.empty()) continue;
        std::span<const InstanceData> casters = batch.instances;
        // The usual batch is drawn from its own list without a copy. Both lists are joined when
        // some casters are out of view, so the mesh still goes out in one draw.
        if (!batch.shadowOnlyInstances.empty()) {
            _scratchInstances.assign(batch.instances.begin(), batch.instances.end());
            _scratchInstances.insert(_scratchInstances.end(), batch.shadowOnlyInstances.begin(),
                                     batch.shadowOnlyInstances.end());
            casters = _scratchInstances;
        }
        _backend->DrawShadowCasters(batch.mesh, casters, batch.surface);
        ++_stats.drawCalls;
        ++_stats.shadowDrawCalls;
        _stats.triangles += batch.mesh->TriangleCount() * casters.size();
        _draws.push_back({DrawRecord::Kind::ShadowCasters, batch.mesh->Id(), batch.materialId,
                          static_cast<int>(casters.size()), false, 0.0f});
    }
    _scratchInstances.clear();
    _backend->EndShadowPass();
}

// One instanced draw of soft discs, after the opaque scene and before the
// sorted transparent items: they lie on the ground under everything else.
void Renderer::DrawBlobShadows() {
    if (_shadowQuality != ShadowQuality::Blobs || _blobs.empty()) return;
    // Built at the first use and kept for later frames.
    if (!_blobMesh) {
        Mesh disc = MeshGenerator::GradientDisc({0.0f, 0.0f, 0.05f, 0.5f}, {0.0f, 0.0f, 0.05f, 0.0f}, 20);
        // The disc faces -Z; turned to face +Y it lies on the ground of its object.
        _blobMesh = std::make_shared<Mesh>();
        _blobMesh->Append(disc, glm::mat4_cast(Math::FromToRotation({0, 0, -1}, {0, 1, 0})));
    }
    _blobInstances.clear();
    for (const BlobShadow* blob : _blobs) {
        const Transform& t = blob->GetTransform();
        const glm::vec3 up = t.Up();
        const float radius = blob->_radius * MaxScale(t.LocalToWorldMatrix());
        // Pushed a little the way the light goes, so it shows beside what stands on it.
        const glm::vec3 along = _frame.lightDirection - up * glm::dot(_frame.lightDirection, up);
        const glm::vec3 position = t.Position() + up * kBlobLift + along * (radius * kBlobDrift);
        if (Culled(position, radius)) continue;
        const glm::quat turn = t.Rotation();
        glm::mat4 model = glm::mat4_cast(turn) * glm::scale(glm::mat4(1.0f), glm::vec3(2.0f * radius));
        // Rotation and scale leave the last column without a translation, so it can be overwritten
        // with the position.
        model[3] = glm::vec4(position, 1.0f);
        _blobInstances.push_back({model, glm::vec4(1.0f)});
    }
    if (_blobInstances.empty()) return;
    // The two flags are transparent and unlit, so the disc is blended and takes no light itself.
    _backend->DrawInstances(_blobMesh, _blobInstances, {true, true});
    const int count = static_cast<int>(_blobInstances.size());
    ++_stats.drawCalls;
    _stats.instances += count;
    _stats.blobShadows = count;
    _stats.triangles += _blobMesh->TriangleCount() * _blobInstances.size();
    _draws.push_back({DrawRecord::Kind::Mesh, _blobMesh->Id(), 0, count, true, 0.0f});
}

void Renderer::DrawOpaque() {
    for (const Batch& batch : _batches) {
        // Batches that hold nothing but transparent or shadow-only instances this frame end here.
        if (batch.instances.empty()) continue;
        SurfaceState surface = batch.surface;
        surface.transparent = false;
        _backend->DrawInstances(batch.mesh, batch.instances, surface);
        const int count = static_cast<int>(batch.instances.size());
        ++_stats.drawCalls;
        _stats.instances += count;
        _stats.triangles += batch.mesh->TriangleCount() * batch.instances.size();
        _draws.push_back({DrawRecord::Kind::Mesh, batch.mesh->Id(), batch.materialId, count, false, 0.0f});
    }
}

void Renderer::DrawTransparent() {
    const CameraState& cam = _frame.camera;
    // Effects join the sorted list with key 0, and their index points into _dynamics instead of
    // _transparentInstances.
    for (std::size_t i = 0; i < _dynamics.size(); ++i)
        _transparentItems.push_back(
            {glm::dot(_dynamics[i]->SortPoint() - cam.position, cam.forward), 0, static_cast<std::uint32_t>(i)});
    // Far to near, because blending needs what lies behind to be there first. Ties keep the order
    // in which they were added, meshes before effects, so equal depths do not swap between frames
    // with the same lists.
    std::stable_sort(_transparentItems.begin(), _transparentItems.end(),
                     [](const TransparentItem& a, const TransparentItem& b) { return a.depth > b.depth; });

    // Neighbours in the sorted order that share a mesh and material, or that
    // are both effects, go out in one draw.
    _scratchInstances.clear();
    _scratchVertices.clear();
    // All ones means that no run has started, so the first flush does nothing.
    std::uint64_t pendingKey = ~0ull;
    float pendingDepth = 0.0f;
    auto flush = [&] {
        if (pendingKey == 0)
            FlushEffects(pendingDepth);
        else if (pendingKey != ~0ull)
            FlushTransparentMeshes(pendingKey, pendingDepth);
    };
    for (const TransparentItem& item : _transparentItems) {
        // Keys A, A, 0, 0, A go out as three draws. Joining the last A with the first two would
        // break the depth order.
        if (item.key != pendingKey) {
            flush();
            pendingKey = item.key;
        }
        // Ends up as the depth of the run's last and therefore nearest item, which is what the
        // draw record keeps.
        pendingDepth = item.depth;
        if (item.key == 0)
            _dynamics[item.index]->AppendTriangles(cam, _scratchVertices);
        else
            _scratchInstances.push_back(_transparentInstances[item.index]);
    }
    // The last run has no change of key after it to send it out.
    flush();
}

void Renderer::FlushTransparentMeshes(std::uint64_t key, float depth) {
    if (_scratchInstances.empty()) return;
    // CollectMeshes made or found this batch earlier in the same frame, so the lookup succeeds.
    const Batch& batch = _batches[_batchIndex.at(key)];
    SurfaceState surface = batch.surface;
    surface.transparent = true;
    _backend->DrawInstances(batch.mesh, _scratchInstances, surface);
    const int count = static_cast<int>(_scratchInstances.size());
    ++_stats.drawCalls;
    _stats.instances += count;
    _stats.triangles += batch.mesh->TriangleCount() * _scratchInstances.size();
    _draws.push_back({DrawRecord::Kind::Mesh, batch.mesh->Id(), batch.materialId, count, true, depth});
    _scratchInstances.clear();
}

void Renderer::FlushEffects(float depth) {
    // A run of effects with nothing alive adds no vertices and costs no draw.
    if (_scratchVertices.empty()) return;
    _backend->DrawTriangles(_scratchVertices);
    ++_stats.drawCalls;
    _stats.triangles += _scratchVertices.size() / 3;
    _draws.push_back({DrawRecord::Kind::Effects, 0, 0, 0, true, depth});
    _scratchVertices.clear();
}

void Renderer::DrawUi() {
    UiBatch* ui = _engine->FindService<UiBatch>();
    if (!ui) return;
    if (!ui->Commands().empty()) {
        _backend->DrawUi(*ui);
        for (const UiDrawCommand& command : ui->Commands()) {
            // The backend gets the batch in one call, but each command counts as a draw of its
            // own.
            ++_stats.drawCalls;
            ++_stats.uiCommands;
            _stats.triangles += command.indexCount / 3;
            _draws.push_back({DrawRecord::Kind::Ui, 0, 0, 0, true, 0.0f});
        }
    }
    ui->Clear();
}

void Renderer::PruneBatches() {
    // Batches of meshes nobody drew for a while let go of the mesh.
    if (_frameNumber % kBatchKeepFrames != 0) return;
    // Runs on every 120th rendered frame, so a batch goes after 121 to 240 idle frames: last used
    // in frame 119 it is dropped at 240, last used in 120 it stays until 360.
    std::erase_if(_batches, [&](const Batch& b) { return _frameNumber - b.lastUsedFrame > kBatchKeepFrames; });
    // Erasing shifts the batches that follow, so all indices are rebuilt, from the same three
    // values that CollectMeshes puts in the key.
    _batchIndex.clear();
    for (std::size_t i = 0; i < _batches.size(); ++i)
        _batchIndex[BatchKey(_batches[i].mesh->Id(), _batches[i].materialId, _batches[i].castsShadows)] = i;
}

// ---------------------------------------------------------------- screenshot

bool Renderer::SaveScreenshot(const std::string& path) {
    // After a skipped frame the backend has no fresh picture, so one is drawn now.
    if (!_lastFrameDrawn) Render();
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};
    if (!_backend->ReadPixels(rgba, size)) {
        // A backend without pixels still yields a file: a plain picture in the background colour,
        // at least one pixel on a side so that WritePng accepts it. A channel of 0.5 becomes 128,
        // and alpha is full.
        size = glm::max(FrameSize(), glm::ivec2(1));
        const glm::vec4 c = glm::clamp(_frame.camera.background, 0.0f, 1.0f);
        const std::uint8_t pixel[4] = {static_cast<std::uint8_t>(std::lround(c.r * 255)),
                                       static_cast<std::uint8_t>(std::lround(c.g * 255)),
                                       static_cast<std::uint8_t>(std::lround(c.b * 255)), 255};
        rgba.resize(static_cast<std::size_t>(size.x) * size.y * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = pixel[i % 4];
    }
    return WritePng(path, rgba, size);
}

}  // namespace tavrill
