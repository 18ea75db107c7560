/*
 * Turns a component's pose and lens settings into view and projection matrices, and converts
 * between world points and frame pixels. The object's transform and the renderer's frame size are
 * read afresh on each call, so nothing here needs refreshing when either changes. ScreenPointToRay
 * builds on ScreenToWorldPoint, which undoes WorldToScreenPoint.
 */
#include "engine/render/Camera.h"

#include <cassert>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace tavrill {

Camera* Camera::Main() {
    // Engine::Current() is reached only once an engine is known to exist; no engine or no renderer
    // gives null.
    if (!Engine::HasCurrent()) return nullptr;
    Renderer* renderer = Engine::Current().FindService<Renderer>();
    return renderer ? renderer->MainCamera() : nullptr;
}

float Camera::Aspect() const {
    if (_aspect > 0.0f) return _aspect;
    return static_cast<float>(PixelWidth()) / static_cast<float>(std::max(PixelHeight(), 1));
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
    // With near at 0, all points ahead would project to the same depth.
    assert(nearClip > 0.0f && farClip > nearClip && "Camera clip planes: need 0 < near < far");
    _near = nearClip;
    _far = farClip;
}

int Camera::PixelWidth() const { return Renderer::Current().FrameSize().x; }
int Camera::PixelHeight() const { return Renderer::Current().FrameSize().y; }

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Scale is left out, so a scaled object doesn't distort view depths.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(_fieldOfView * Math::kDeg2Rad, Aspect(), _near, _far);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, bool* inFront) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    if (inFront) *inFront = view.z > 0.0f;
    // w equals the view depth here, so a point level with the camera would divide by zero.
    const float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
    const glm::vec2 ndc = glm::vec2(clip) / w;
    // On a 1920x1080 frame, ndc (0, 0) gives pixel (960, 540), and ndc y = 1 gives row 0.
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth()),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(PixelHeight()), view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    // Screen to a point at view depth 1, then along that line to the asked depth.
    const glm::vec2 ndc(screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
                        1.0f - screen.y / static_cast<float>(PixelHeight()) * 2.0f);
    const float tanHalf = std::tan(_fieldOfView * Math::kDeg2Rad * 0.5f);
    // At 60 degrees tanHalf is about 0.577, so at depth 10 the top edge lies 5.77 above the axis.
    const glm::vec3 view(ndc.x * tanHalf * Aspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return GetTransform().Position() + GetTransform().Rotation() * view;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::vec3 origin = GetTransform().Position();
    // Any positive depth would give the same direction once normalized.
    const glm::vec3 through = ScreenToWorldPoint(glm::vec3(screen, 1.0f));
    return {origin, glm::normalize(through - origin)};
}

void Camera::OnEnable() { Renderer::Current().Register(this); }
void Camera::OnDisable() { Renderer::Current().Unregister(this); }

}  // namespace tavrill
