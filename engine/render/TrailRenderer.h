#pragma once
#include <deque>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/DynamicRenderable.h"

namespace tavrill {

struct TrailSettings {
    float time = 0.5f;  // seconds a point of the trail lives
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f, 1.0f, 1.0f, 0.9f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float minVertexDistance = 0.05f;
};

// A ribbon left behind a moving object (an arrow in flight), turned to face
// the camera, narrowing and fading with age.
class TrailRenderer : public Component, public DynamicRenderable {
public:
    TrailRenderer() = default;
    explicit TrailRenderer(const TrailSettings& settings) : _settings(settings) {}
    TrailRenderer(const TrailRenderer& other)
        : Component(other), DynamicRenderable(), _settings(other._settings), _emitting(other._emitting) {}

    TrailSettings& Settings() { return _settings; }
    bool Emitting() const { return _emitting; }
    void SetEmitting(bool emitting) { _emitting = emitting; }
    // Forgets every point, so a pooled arrow does not draw a line from where it was.
    void Clear() { _points.clear(); }
    std::size_t PointCount() const { return _points.size(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void AppendTriangles(const CameraState& camera, std::vector<MeshVertex>& out) const override;
    glm::vec3 SortPoint() const override;

private:
    struct Point {
        glm::vec3 position;
        double time;
    };
    TrailSettings _settings;
    std::deque<Point> _points;  // oldest first
    double _now = 0.0;
    bool _emitting = true;
};

}  // namespace tavrill
