#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Ray.h"

namespace tavrill {

// A perspective view looking along its object's +Z. Screen points are pixels
// of the frame, origin at the top-left corner, y pointing down; their z is
// the distance in front of the camera along its forward axis.
class Camera : public Component {
public:
    // The camera the scene is drawn with: the first enabled camera tagged
    // "MainCamera", else the first enabled camera; null when there is none.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Width over height; follows the frame unless set (0 goes back to following).
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    float NearClip() const { return _near; }
    float FarClip() const { return _far; }
    void SetClipPlanes(float nearClip, float farClip);
    const glm::vec4& BackgroundColor() const { return _background; }
    void SetBackgroundColor(const glm::vec4& color) { _background = color; }

    int PixelWidth() const;
    int PixelHeight() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    // inFront (optional) tells whether the point is ahead of the camera; a point
    // behind it still gets a screen position, mirrored, so check the flag.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, bool* inFront = nullptr) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the camera position through the pixel.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    float _fieldOfView = 60.0f;
    float _aspect = 0.0f;
    float _near = 0.1f;
    float _far = 500.0f;
    glm::vec4 _background{0.1f, 0.12f, 0.2f, 1.0f};
};

}  // namespace tavrill
