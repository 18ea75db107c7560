#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tavrill {

// What world-space canvases need of the render camera. The app fills it each
// frame from the camera it draws the scene with.
struct UiCamera {
    glm::mat4 viewProjection{1.0f};
    glm::vec2 viewport{0.0f};  // pixels

    bool operator==(const UiCamera&) const = default;

    // x, y in screen pixels (top-left origin, y down); z is the clip w, which
    // is <= 0 for points behind the camera.
    glm::vec3 WorldToScreen(const glm::vec3& world) const {
        const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        if (clip.w <= 1e-6f) return {0.0f, 0.0f, clip.w};
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        return {(ndc.x * 0.5f + 0.5f) * viewport.x, (0.5f - ndc.y * 0.5f) * viewport.y, clip.w};
    }
};

}  // namespace tavrill
