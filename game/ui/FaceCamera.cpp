/*
 * Rotates a canvas along the line from the camera.
 */
#include "game/ui/FaceCamera.h"

#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace tavrill {

void FaceCamera(Transform& canvas, const Transform& camera) {
    const glm::vec3 away = Math::NormalizedOrZero(canvas.Position() - camera.Position());
    // At the camera's own position there is no direction, so the rotation stays.
    if (away != glm::vec3(0.0f)) canvas.SetRotation(Math::LookRotation(away, camera.Up()));
}

}  // namespace tavrill
