/*
 * Records where a moving object has been and turns that path into a ribbon facing the camera.
 * LateUpdate drops expired points from the front of the queue and adds new ones at the back.
 * AppendTriangles measures ages against the time stored by that update, so building the ribbon
 * changes nothing.
 */
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Renderer.h"

namespace tavrill {

void TrailRenderer::OnEnable() { Renderer::Current().Register(static_cast<DynamicRenderable*>(this)); }
void TrailRenderer::OnDisable() { Renderer::Current().Unregister(static_cast<DynamicRenderable*>(this)); }

void TrailRenderer::LateUpdate() {
    _now = Time::Now();
    while (!_points.empty() && _now - _points.front().time > _settings.time) _points.pop_front();
    // Expiry has already run above, so a trail that stops emitting still shortens and fades out.
    if (!_emitting) return;
    const glm::vec3 position = GetTransform().Position();
    if (_points.empty() || glm::distance(_points.back().position, position) >= _settings.minVertexDistance)
        _points.push_back({position, _now});
    else
        _points.back().time = _now;  // standing still: the head stays fresh
}

glm::vec3 TrailRenderer::SortPoint() const {
    return _points.empty() ? GetTransform().Position() : _points[_points.size() / 2].position;
}

void TrailRenderer::AppendTriangles(const CameraState& camera, std::vector<MeshVertex>& out) const {
    if (_points.size() < 2 || _settings.time <= 0.0f) return;
    // Finds the ribbon's two borders at point i. The direction runs between its neighbours, which
    // smooths corners; the end points use themselves for the missing neighbour.
    auto edge = [&](std::size_t i, glm::vec3& left, glm::vec3& right, glm::vec4& color) {
        const std::size_t a = i == 0 ? 0 : i - 1, b = i + 1 < _points.size() ? i + 1 : i;
        const glm::vec3 along = _points[b].position - _points[a].position;
        const glm::vec3 p = _points[i].position;
        glm::vec3 side = glm::cross(along, camera.position - p);
        const float len = glm::length(side);
        // The cross product vanishes when points coincide or the trail runs straight at the eye,
        // and dividing by its length would give NaN.
        side = len > 1e-6f ? side / len : camera.right;
        // With a time of 0.5, a point 0.25 s old has age 0.5; widths 0.2 to 0 then give a half
        // width of 0.05.
        const float age = Math::Clamp01(static_cast<float>((_now - _points[i].time) / _settings.time));
        const float half = 0.5f * Math::Lerp(_settings.startWidth, _settings.endWidth, age);
        color = Math::Lerp(_settings.startColor, _settings.endColor, age);
        left = p - side * half;
        right = p + side * half;
    };
    glm::vec3 l0, r0, l1, r1;
    glm::vec4 c0, c1;
    edge(0, l0, r0, c0);
    const glm::vec3 n = -camera.forward;
    for (std::size_t i = 1; i < _points.size(); ++i) {
        edge(i, l1, r1, c1);
        // Two triangles per segment, so 4 points append 18 vertices.
        out.push_back({l0, n, c0});
        out.push_back({l1, n, c1});
        out.push_back({r1, n, c1});
        out.push_back({l0, n, c0});
        out.push_back({r1, n, c1});
        out.push_back({r0, n, c0});
        l0 = l1;
        r0 = r1;
        c0 = c1;
    }
}

}  // namespace tavrill
