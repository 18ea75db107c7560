#pragma once

namespace tavrill {

class Transform;

// Turns a world-space canvas so the camera reads it the right way round: its
// forward points away from the camera, its up is the camera's up.
void FaceCamera(Transform& canvas, const Transform& camera);

}  // namespace tavrill
